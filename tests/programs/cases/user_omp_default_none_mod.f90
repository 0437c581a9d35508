module cfg
  implicit none
  integer, parameter :: nmax = 30
  real, parameter :: pi4 = 0.785398
  real :: coeffs(nmax)
  integer :: hits = 0
  real :: modsum
  real :: last_tmp
!$omp threadprivate(modsum)
contains
  subroutine orphan_work(n, out)
    integer, intent(in) :: n
    real, intent(out) :: out(n)
    integer :: i
    real :: tmp
!$omp do private(tmp) reduction(+:hits)
    do i = 1, n
      tmp = coeffs(i) * pi4
      out(i) = tmp
      hits = hits + 1
    end do
!$omp end do
!$omp sections lastprivate(last_tmp)
!$omp section
    last_tmp = 1.0
!$omp section
    last_tmp = 2.0
!$omp end sections
!$omp single
    out(1) = out(1) + last_tmp
!$omp end single
  end subroutine orphan_work

  subroutine count_up()
    integer, save :: calls = 0
    integer, save :: seen(4)
    data seen /4*0/
!$omp threadprivate(calls, seen)
    calls = calls + 1
    seen(1 + mod(calls, 4)) = seen(1 + mod(calls, 4)) + 1
    modsum = modsum + real(calls)
  end subroutine count_up
end module cfg

program user_omp_default_none_mod
  use cfg
  implicit none
  integer :: i, j, k, n
  real :: out(nmax), grid(nmax, 4), tot
  integer :: ilist(10)

  n = nmax
  do i = 1, nmax
    coeffs(i) = real(i)
  end do

!$omp parallel default(none) shared(out, n)
  call orphan_work(n, out)
!$omp end parallel
  write(*,'(a,i4)') 'hits', hits
  write(*,'(a,3f10.4)') 'out', out(1), out(2), out(nmax)

!$omp parallel do default(none) shared(grid, coeffs, ilist) private(j, k)
  do i = 1, nmax
    do j = 1, 4
      grid(i, j) = coeffs(i) * real(j) + pi4
    end do
    forall (k = 1:4) grid(i, k) = grid(i, k) - pi4
    if (i <= 10) ilist(i) = i * i
  end do
!$omp end parallel do
  write(*,'(a,4f8.2)') 'grid row 7', grid(7, :)
  write(*,'(10i4)') (ilist(k), k = 1, 10)

  tot = 0.0
!$omp parallel default(none) private(i) reduction(+:tot)
  modsum = 0.0
!$omp do
  do i = 1, 12
    call count_up()
  end do
!$omp end do
  tot = tot + merge(1.0, 0.0, modsum > -1.0)
!$omp end parallel
  write(*,'(a,l2)') 'threads counted', tot >= 1.0
end program user_omp_default_none_mod
