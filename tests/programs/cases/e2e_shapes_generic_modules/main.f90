program shapes_main
  use shapes_mod, only: make, area, describe, shape, rk, total_area, made
  use base_kinds, only: maxn
  implicit none
  interface
    subroutine report(names, values, n)
      integer, intent(in) :: n
      character(len=*), intent(in) :: names(n)
      double precision, intent(in) :: values(n)
    end subroutine report
  end interface
  type(shape) :: all(maxn)
  character(len=8) :: names(maxn)
  real(rk) :: areas(maxn)
  integer :: i, n
  n = 5
  all(1) = make('circle', 1.0_rk)
  all(2) = make('rect', 2.0_rk, 3.5_rk)
  all(3) = make('square', 1.5_rk)
  all(4) = make('triangle', 4.0_rk, d2=3.0_rk)
  all(5) = make('hexagon', 1.0_rk)
  do i = 1, n
    call describe(all(i), 6)
  end do
  areas(1:n) = area(all(1:n))
  names(1:n) = all(1:n)%kind
  call report(names, areas, n)
  print '(a,f10.4,a,i0)', 'total ', total_area(all(1:4)), ' made ', made()
  print '(a,a,2f6.2)', 'default ', all(maxn)%kind, all(maxn)%dims
end program shapes_main
