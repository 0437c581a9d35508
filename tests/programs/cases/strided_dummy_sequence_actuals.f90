! Whole assumed-shape dummies, POINTER arrays and their sections passed to
! explicit-shape and assumed-size dummies go through a contiguous copy
! (their elements may lie apart), given back after the call.
module strided_actuals
  type pt
    real :: x, y
  end type
contains
  subroutine expl(v, n)
    integer :: n
    real :: v(n)
    v = v + 1
  end subroutine
  subroutine cexpl(z, n)
    integer :: n
    complex(8) :: z(n)
    z = z * (0d0, 1d0)
  end subroutine
  subroutine pexpl(p, n)
    integer :: n
    type(pt) :: p(n)
    p%x = p%x + p%y
  end subroutine
  subroutine iexpl(k, n)
    integer :: n
    integer(2) :: k(*)
    k(1:n) = -k(1:n)
  end subroutine
  subroutine via(z, p, k)
    complex(8), intent(inout) :: z(:)
    type(pt), intent(inout) :: p(:)
    integer(2), intent(inout) :: k(:,:)
    call cexpl(z, size(z))
    call pexpl(p, size(p))
    call iexpl(k, size(k))
    call iexpl(k(2, :), size(k, 2))
  end subroutine
  subroutine inner(b)
    real, intent(inout) :: b(:)
    call expl(b, size(b))
  end subroutine
  subroutine inner2(b)
    real, intent(inout) :: b(:,:)
    call expl(b(:, 1), size(b, 1))
    call expl(b(1, :), size(b, 2))
    call expl(b, size(b))
  end subroutine
end module
program main
  use strided_actuals
  implicit none
  real, target :: a(10), c(2,4)
  real, pointer :: p(:)
  complex(8) :: z(6)
  type(pt) :: pts(4)
  integer(2) :: k(3,4)
  integer :: i
  a = (/ (real(i), i = 1, 10) /)
  p => a(1:10:3)
  call expl(p, size(p))
  write(*, '(10f5.1)') a
  call inner(a(1:8:2))
  write(*, '(10f5.1)') a
  c = reshape(a, (/ 2, 4 /))
  call inner2(c(:, 4:1:-2))
  write(*, '(8f5.1)') c
  z = (/ (cmplx(i, -i, 8), i = 1, 6) /)
  pts = (/ (pt(real(i), 10.0*i), i = 1, 4) /)
  k = reshape((/ (int(i, 2), i = 1, 12) /), (/ 3, 4 /))
  call via(z(1:6:2), pts(4:1:-2), k(1:3:2, :))
  write(*, '(4f8.1)') z
  write(*, '(4f8.1)') pts
  write(*, '(12i4)') k
end program
