module ws_funcs
  implicit none
  type counts
    integer :: cnt(6)
    real :: weight
  end type counts
contains
  elemental real function ramp(x, lim)
    real, intent(in) :: x, lim
    if (x > lim) then
      ramp = lim
    else if (x < -lim) then
      ramp = -lim
    else
      ramp = x
    end if
  end function ramp

  subroutine fold_in(v, m, res)
    integer, intent(in) :: m
    real, intent(in) :: v(m)
    real, intent(inout) :: res(3)
    integer :: i
!$omp parallel do reduction(+:res)
    do i = 1, m
      res(1) = res(1) + v(i)
      res(2) = res(2) + abs(v(i))
      res(3) = res(3) + 1.0
    end do
!$omp end parallel do
  end subroutine fold_in

  subroutine shift_copy(v, m, off)
    integer, intent(in) :: m, off
    real, intent(inout) :: v(m)
    integer :: i
!$omp parallel do firstprivate(v) shared(off)
    do i = 1, 1
      v = v + real(off)
    end do
!$omp end parallel do
  end subroutine shift_copy
end module ws_funcs

program user_omp_workshare_elemental
  use ws_funcs
  implicit none
  integer, parameter :: n = 90
  real :: x(n), y(n), z(n), total, peak, res(3)
  type(counts) :: c
  integer :: i, k

  do i = 1, n
    x(i) = real(mod(i * 29, 41)) - 20.0
  end do

!$omp parallel workshare
  y = ramp(x, 12.0)
  z = 2.0 * y + x
  total = sum(z)
  peak = maxval(abs(z))
  where (z > 10.0) z = 10.0
!$omp end parallel workshare
  write(*,'(a,2f10.2)') 'total/peak', total, peak
  write(*,'(a,f10.2)') 'clipped sum', sum(z)
  write(*,'(6f8.2)') y(1:6)

  res = (/ 100.0, 0.0, 0.0 /)
  call fold_in(x, n, res)
  write(*,'(a,3f10.2)') 'fold', res

  call shift_copy(x, n, 1000)
  write(*,'(a,2f8.2)') 'unchanged x', x(1), x(n)

  c%cnt = 0
  c%weight = 0.0
!$omp parallel do private(k)
  do i = 1, n
    k = 1 + mod(int(abs(x(i))), 6)
!$omp atomic
    c%cnt(k) = c%cnt(k) + 1
!$omp atomic
    c%weight = c%weight + 0.5
  end do
!$omp end parallel do
  write(*,'(a,6i4,f8.1)') 'counts', c%cnt, c%weight
end program user_omp_workshare_elemental
