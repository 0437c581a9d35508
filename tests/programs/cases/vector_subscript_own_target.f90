! An array assigned through a vector subscript that reads the array
! itself: every subscript is taken before any element is stored.
module own_vectors
contains
  subroutine permute(p, q)
    integer, intent(inout) :: p(:)
    integer, intent(in) :: q(:)
    p(p) = q
  end subroutine
end module

program main
  use own_vectors
  implicit none
  type box
    integer :: v(4)
  end type
  type(box) :: b
  integer :: v(6), p(4), i
  real :: x(6)
  v = (/ (i, i = 6, 1, -1) /)
  v(v) = (/ (10*i, i = 1, 6) /)
  write(*, '(6i4)') v
  v = (/ (i, i = 6, 1, -1) /)
  v(v) = 7*v
  write(*, '(6i4)') v
  v = (/ 2, 3, 4, 5, 6, 1 /)
  v(v(1:3)) = 0
  write(*, '(6i4)') v
  p = (/ 3, 1, 2, 4 /)
  p(p) = p
  write(*, '(6i4)') p
  b%v = (/ 4, 3, 2, 1 /)
  b%v(b%v) = (/ 10, 20, 30, 40 /)
  write(*, '(6i4)') b%v
  p = (/ 2, 3, 4, 1 /)
  call permute(p, (/ 5, 6, 7, 8 /))
  write(*, '(6i4)') p
  v = (/ (i, i = 6, 1, -1) /)
  where (v > 2) v(v) = 0
  write(*, '(6i4)') v
  v = (/ (i, i = 6, 1, -1) /)
  x = 0
  x(v) = real(v)
  v(v(2:5)) = v(3:6) * 10
  write(*, '(6i4)') v
  write(*, '(6f5.1)') x
end program
