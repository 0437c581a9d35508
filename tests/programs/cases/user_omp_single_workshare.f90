module field_ops
  implicit none
  integer, parameter :: n = 50
contains
  subroutine read_params(alpha, nsteps, label)
    real, intent(out) :: alpha
    integer, intent(out) :: nsteps
    character(len=8), intent(out) :: label
    alpha = 0.375
    nsteps = 4
    label = 'diffuse'
  end subroutine read_params
end module field_ops

program user_omp_single_workshare
  use field_ops
  implicit none
  real :: a(n), b(n), c(n), w(n,3)
  real :: alpha, s1, s2, amax
  integer :: nsteps, i, step, ncount
  character(len=8) :: label
  logical :: mask(n)

  do i = 1, n
    a(i) = real(mod(i*7, 13))
    b(i) = real(i) * 0.5
  end do

!$omp parallel private(alpha, nsteps, label, step) shared(a, b, c, w, mask)
!$omp single
  call read_params(alpha, nsteps, label)
!$omp end single copyprivate(alpha, nsteps, label)

  do step = 1, nsteps
!$omp workshare
    c = a + alpha * b
    a(2:n-1) = 0.5 * (c(1:n-2) + c(3:n))
    mask = a > 3.0
    where (mask)
      b = b - 1.0
    elsewhere
      b = b + 0.5
    end where
!$omp end workshare
  end do

!$omp workshare
  w(:,1) = a
  w(:,2) = b
  w(:,3) = c
  forall (i = 1:n) w(i,3) = w(i,3) + real(i)
!$omp end workshare nowait

!$omp single
  if (label /= 'diffuse' .or. nsteps /= 4) write(*,*) 'bad copyprivate'
!$omp end single
!$omp end parallel

  s1 = sum(a)
  s2 = sum(b)
  amax = maxval(w(:,3))
  ncount = count(mask)
  write(*,'(a,f14.5)') 'sum a', s1
  write(*,'(a,f14.5)') 'sum b', s2
  write(*,'(a,f14.5)') 'max w3', amax
  write(*,'(a,i4)') 'mask count', ncount
  write(*,'(5f10.4)') a(1:10)
  write(*,'(5f10.4)') w(41:45,2)
end program user_omp_single_workshare
