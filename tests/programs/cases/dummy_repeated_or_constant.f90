! A dummy argument given twice in a SUBROUTINE's list is 1330, as in a
! FUNCTION's; a dummy argument in a PARAMETER statement is 1760 (before,
! both were accepted silently).
subroutine twice(a, x, b, x)
  integer :: a, b, x
  print *, a, b, x
end subroutine

function twice_f(y, y)
  twice_f = y
end function

subroutine fixed(k, n)
  integer :: k, n
  parameter (k = 2)
  print *, k, n
end subroutine
