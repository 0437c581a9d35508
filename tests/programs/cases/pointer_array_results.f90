! Array POINTER results read in array assignments and elementwise
! expressions: a section of a TARGET dummy (also when the assignment's
! target is that array), a fresh allocation filled element by element or
! by a whole-array assignment; the caller's reading allocates nothing of
! its own.
program pointer_array_results
  implicit none
  integer, target :: w(3) = (/ 1, 2, 3 /)
  integer :: v(2)
  integer, pointer :: p(:)
  v = head(w)
  print *, v
  v = 1 + head(w) * 10
  print *, v
  print *, sum(head(w)), maxval(filled(2))
  v = filled(2)
  print *, v
  v = elements(5) - v
  print *, v
  w(1:2) = head(w) * 2
  print *, w
  ! The whole right side is read before w changes: 2 2 4.
  w(2:3) = head(w)
  print *, w
  p => filled(3)
  print *, p, size(p)
  deallocate (p)
contains
  function head(x) result(r)
    integer, target, intent(in) :: x(:)
    integer, pointer :: r(:)
    r => x(1:2)
  end function head
  function filled(n) result(r)
    integer, intent(in) :: n
    integer, pointer :: r(:)
    allocate (r(n))
    r = 5
  end function filled
  function elements(n) result(r)
    integer, intent(in) :: n
    integer, pointer :: r(:)
    allocate (r(2))
    r(1) = n
    r(2) = n * 2
  end function elements
end program pointer_array_results
