program reshape_pad
  implicit none
  integer :: m, n, i
  integer(2) :: shp(2)
  real :: a(5), pad(2)
  a = (/ (real(i), i = 1, 5) /)
  pad = (/ -1.0, -2.0 /)
  m = 3
  n = 3
  call show(reshape(a, (/ m, n /), pad))
  shp = (/ 2_2, 4_2 /)
  call show(reshape(a, shp, pad, (/ 2, 1 /)))
  n = 0
  call show(reshape(a, (/ m, n /), pad))
contains
  subroutine show(x)
    real :: x(:, :)
    write (*, '(2i3, 12f5.1)') size(x, 1), size(x, 2), x
  end subroutine show
end program reshape_pad
