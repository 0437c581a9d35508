! Array results whose bounds are inquiries of POINTER dummy arrays.
module pointer_bounds
  implicit none
contains
  function row_sums(p) result(s)
    real, pointer :: p(:,:)
    real :: s(size(p, 1))
    s = sum(p, dim=2)
  end function

  function doubled(p) result(d)
    integer, pointer :: p(:)
    integer :: d(lbound(p, 1):ubound(p, 1))
    d = 2*p
  end function

  function spread_of(p, n) result(m)
    real, pointer :: p(:)
    integer, intent(in) :: n
    real :: m(size(p), n)
    m = spread(p, 2, n)
  end function
end module

program main
  use pointer_bounds
  implicit none
  real, target :: a(3, 5)
  integer, target :: k(2:6)
  real, pointer :: q(:,:), v(:)
  integer, pointer :: kp(:)
  integer :: i
  a = reshape((/ (real(i), i = 1, 15) /), (/ 3, 5 /))
  q => a(:, 2:4)
  write(*, '(3f7.1)') row_sums(q)
  q => a(1:3:2, :)
  write(*, '(3f7.1)') row_sums(q), sum(row_sums(q))
  k = (/ (10*i, i = 2, 6) /)
  kp => k
  write(*, '(5i5)') doubled(kp), size(doubled(kp))
  kp => k(3:6:2)
  write(*, '(5i5)') doubled(kp)
  v => a(2, :)
  write(*, '(5f6.1)') spread_of(v, 2)
end program
