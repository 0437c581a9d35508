! FIRSTPRIVATE and LASTPRIVATE of arrays, derived types and
! CHARACTER variables on PARALLEL DO, SECTIONS and PARALLEL.
module fl_types
  implicit none
  type point
    real(8) :: xy(2)
    integer :: id
    character(len=4) :: pad
    character(len=8) :: tag
  end type point
end module fl_types

program user_omp_first_last
  use fl_types
  implicit none
  integer :: i, k, v(5), w(3), errs
  type(point) :: p, q(3)
  character(len=8) :: name
  real(8) :: x

  v = (/ 10, 20, 30, 40, 50 /)
  p = point((/ 1.5d0, -2d0 /), 7, '', 'origin')
  q = point(0d0, 0, '', 'none')
  name = 'start'
  errs = 0
!$omp parallel do firstprivate(v, p, name) lastprivate(w, k, x) reduction(+:errs)
  do i = 1, 40
    if (v(3) /= 30 .and. i == 1) errs = errs + 1
    if (p%tag /= 'origin' .or. p%xy(2) /= -2d0) errs = errs + 1
    if (name(1:5) /= 'start') errs = errs + 1
    v(1) = v(1) + i      ! private change only
    p%id = p%id + 1
    w = (/ i, 2 * i, 3 * i /)
    k = i * i
    x = 0.25d0 * i
  end do
!$omp end parallel do
  print *, 'errors', errs
  print *, 'v kept', v
  print *, 'p kept', p%id, p%xy, ' ', p%tag
  print *, 'last w', w, ' k', k, ' x', x

!$omp parallel sections firstprivate(p) lastprivate(q)
!$omp section
  q(1) = p
  q(2) = point((/ 1d0, 1d0 /), 1, '', 'one')
  q(3) = point((/ 2d0, 2d0 /), 11, '', 'first')
!$omp section
  p%id = 99
  q(1) = p
  q(2) = point((/ 3d0, 4d0 /), 2, '', 'two')
  q(3) = point((/ 5d0, 6d0 /), 22, '', 'second')
!$omp end parallel sections
  do i = 1, 3
    print '(i4,2f6.1,1x,a)', q(i)%id, q(i)%xy, q(i)%tag
  end do

  v = 1
!$omp parallel firstprivate(v) private(i) reduction(+:errs)
  do i = 1, 5
    v(i) = v(i) + i
  end do
  if (sum(v) /= 20) errs = errs + 1
!$omp end parallel
  print *, 'region errors', errs, ' v', v
end program user_omp_first_last
