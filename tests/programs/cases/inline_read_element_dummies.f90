! Expanded calls whose scalar dummies are bound to array elements: each
! dummy gets a local copy, and only one the body may define is stored back
! (an element passed to both dummies, as a register machine adds a
! register to itself, keeps the sum).
program inline_read_element_dummies
  implicit none
  integer :: r(0:3), i, j
  r = (/ 0, 5, 7, 0 /)
  do i = 1, 2
    j = 3 - i
    call arith(1, r(iand(i, 3)), r(iand(i, 3)))
    call arith(2, r(iand(i, 3)), r(iand(j, 3)))
    call arith(3, r(iand(j, 3)), r(iand(i, 3)))
  end do
  print '(4i6)', r
contains
  subroutine arith(code, x, y)
    integer, intent(in) :: code
    integer, intent(inout) :: x
    integer, intent(in) :: y
    if (y == 0) then
      x = -1
    else if (code == 1) then
      x = x + y
    else if (code == 2) then
      x = x * y
    else
      x = x - y
    end if
  end subroutine arith
end program
