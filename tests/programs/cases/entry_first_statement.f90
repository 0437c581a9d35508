! Units whose first executable statement is an ENTRY: the code before it
! (none) goes round its prologue, and each entry point runs the body.
subroutine shift(a, b)
  integer :: a, b
  entry shift_again(a, b)
  b = a + 1
  print '(a,i3)', 'shift', b
end subroutine shift
function twice(n)
  integer :: twice, thrice, n
  entry thrice(n)
  twice = n * 2
  print '(a,i3)', 'twice', twice
end function twice
subroutine fill(a, n)
  integer :: n
  real :: a(n)
  entry fill_part(a, n)
  entry fill_less(a, n)
  a = real(n)
end subroutine fill
program entry_first_statement
  implicit none
  integer :: x, y, i, j, twice, thrice
  real :: r(3)
  x = 1
  call shift(x, y)
  call shift_again(x + 1, y)
  print '(i3)', y
  i = twice(2)
  j = thrice(3)
  print '(2i4)', i, j
  call fill(r, 3)
  call fill_less(r, 2)
  print '(3f5.1)', r
end program entry_first_statement
