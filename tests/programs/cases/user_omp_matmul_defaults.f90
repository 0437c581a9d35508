module mat_kernels
  implicit none
  integer, parameter :: dp = kind(1.0d0)
contains
  subroutine mxm(a, b, c, n)
    integer, intent(in) :: n
    real(dp), intent(in) :: a(n, n), b(n, n)
    real(dp), intent(out) :: c(n, n)
    integer :: i, j, k
    real(dp) :: t
!$omp parallel do default(none) shared(a, b, c, n) private(i, k, t)
    do j = 1, n
      do i = 1, n
        t = 0.0_dp
        do k = 1, n
          t = t + a(i, k) * b(k, j)
        end do
        c(i, j) = t
      end do
    end do
!$omp end parallel do
  end subroutine mxm

  function label_of(i, v) result(s)
    integer, intent(in) :: i
    real(dp), intent(in) :: v
    character(len=24) :: s
    character(len=12) :: num
    write(num, '(f12.3)') v
    s = 'row' // achar(iachar('A') + mod(i - 1, 26)) // ':' // adjustl(num)
  end function label_of
end module mat_kernels

program user_omp_matmul_defaults
  use mat_kernels
  implicit none
  integer, parameter :: n = 37
  real(dp) :: a(n, n), b(n, n), c(n, n), cref(n, n), rowsum(n)
  character(len=24) :: labels(n)
  integer :: i, j, nfound, firstneg
  real(dp) :: trace, errmax

  do j = 1, n
    do i = 1, n
      a(i, j) = real(mod(i + 2*j, 7) - 3, dp)
      b(i, j) = real(mod(3*i + j, 5) - 2, dp) * 0.5_dp
    end do
  end do
  call mxm(a, b, c, n)
  cref = matmul(a, b)
  errmax = maxval(abs(c - cref))
  write(*,'(a,es10.2)') 'max error', errmax

  trace = 0.0_dp
!$omp parallel default(shared) private(i, j)
!$omp do reduction(+:trace)
  do i = 1, n
    trace = trace + c(i, i)
  end do
!$omp end do
!$omp do
  do i = 1, n
    rowsum(i) = 0.0_dp
    do j = 1, n
      rowsum(i) = rowsum(i) + c(i, j)
    end do
    labels(i) = label_of(i, rowsum(i))
  end do
!$omp end do nowait
!$omp end parallel
  write(*,'(a,f12.3)') 'trace', trace
  do i = 1, n, 6
    write(*,'(a)') trim(labels(i))
  end do

  ! search with a private flag and early exit from an inner serial loop
  nfound = 0
!$omp parallel do default(private) shared(c, nfound)
  do j = 1, n
    firstneg = 0
    do i = 1, n
      if (c(i, j) < -2.0_dp) then
        firstneg = i
        exit
      end if
    end do
    if (firstneg > 0) then
!$omp atomic
      nfound = nfound + 1
    end if
  end do
!$omp end parallel do
  write(*,'(a,i4)') 'columns with a value below -2:', nfound
end program user_omp_matmul_defaults
