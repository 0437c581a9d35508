! right-hand sides as external procedures (no module)
function lotka(t, y) result(dy)
  implicit none
  double precision, intent(in) :: t, y(:)
  double precision :: dy(size(y))
  dy(1) = 1.1d0*y(1) - 0.4d0*y(1)*y(2)
  dy(2) = 0.1d0*y(1)*y(2) - 0.4d0*y(2)
  if (t < 0.0d0) dy = 0.0d0
end function lotka

function oscillator(t, y) result(dy)
  implicit none
  double precision, intent(in) :: t, y(:)
  double precision :: dy(size(y))
  integer :: n
  n = size(y) / 2
  dy(1:n) = y(n+1:2*n)
  dy(n+1:2*n) = -y(1:n) * (/ (dble(n*n), n = 1, size(y)/2) /)
  dy = dy + 0.0d0 * t
end function oscillator

subroutine decay(t, y, dy)
  implicit none
  double precision, intent(in) :: t, y(*)
  double precision, intent(out) :: dy(*)
  dy(1) = -2.0d0 * y(1) + cos(t)
end subroutine decay
