! Every entity of one declaration with a DIMENSION attribute is an array
! of its own: passed to assumed-shape dummies, automatic, allocatable,
! and local to each activation of a recursive procedure.
module shared_dims
  implicit none
contains
  function twice(y) result(dy)
    real(8), intent(in) :: y(:)
    real(8) :: dy(size(y))
    dy = 2*y
  end function

  real(8) function total(v)
    real(8), intent(in) :: v(:)
    total = sum(v)
  end function

  subroutine step(y, h)
    real(8), intent(inout) :: y(3)
    real(8), intent(in) :: h
    real(8), dimension(3) :: k1, k2
    k1 = twice(y)
    k2 = twice(y + h*k1)
    y = y + h*(k1 + k2)/2
  end subroutine

  subroutine work(n, x)
    integer, intent(in) :: n
    real(8), intent(in) :: x(n)
    real(8), dimension(n) :: a, b
    real(8), dimension(:), allocatable :: c, d
    a = x
    b = 2*x
    allocate(c(n), d(n+1))
    c = a + b
    d = 0
    d(2:) = c
    write(*, '(4f6.1)') a, b, c
    write(*, '(5f6.1)') d
    write(*, '(i3, 4f8.2)') size(d), total(a), total(b), total(c), total(d)
    deallocate(c, d)
  end subroutine

  subroutine pointers()
    real(8), dimension(:), pointer :: p, q
    allocate(p(3), q(4))
    p = 1
    q = (/ 2d0, 3d0, 4d0, 5d0 /)
    write(*, '(2f8.2)') total(p), total(q(2:4)*p)
    deallocate(p, q)
  end subroutine

  recursive integer function depth(n) result(r)
    integer, intent(in) :: n
    integer, dimension(2) :: p, q
    p = n
    q = 10*n
    r = 0
    if (n > 0) r = depth(n - 1)
    r = r + p(1) + q(2)
  end function
end module

program main
  use shared_dims
  implicit none
  real(8) :: y(3)
  y = (/ 1d0, 2d0, 3d0 /)
  call step(y, 0.5d0)
  write(*, '(3f10.4)') y
  call work(4, (/ 1d0, 2d0, 3d0, 4d0 /))
  write(*, '(i6)') depth(4)
  call pointers()
end program
