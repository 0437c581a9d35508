! External functions with ENTRY points whose results have the function's
! type, expanded inline where units compiled after them reference them by
! their own name or by an ENTRY's (-x-): the result and the ENTRY results
! are one storage, so a value set under one name is returned under another.
integer function early(v)
  integer :: v
  integer, external :: twice
  ! Compiled before the definition: an ordinary call.
  early = twice(v) + 1
end function early

integer function twice(k)
  integer :: k
  integer :: thrice, plain
  integer, save :: calls = 0
  calls = calls + 1
  twice = 2 * k
  return
entry thrice(k)
  calls = calls + 1
  thrice = 3 * k
  if (k < 0) return
  ! Set under the function's name, returned under the ENTRY's.
  twice = thrice + calls
  return
entry plain(k)
  plain = k + 100 * calls
end function twice

real function area(w, h)
  real :: w, h, perim, side
  area = w * h
  return
entry perim(w, h)
  perim = 2.0 * (w + h)
  return
entry side(w, h)
  ! Set under another ENTRY's name, returned under this one's.
  perim = max(w, h)
end function area

subroutine user(a, n, total)
  integer :: n, a(n), total
  integer, external :: twice, thrice, plain
  real, external :: area, perim, side
  integer :: i
  do i = 1, n
    a(i) = twice(a(i)) + thrice(i) - thrice(-i)
    total = total + plain(i)
  end do
  total = total + nint(area(2.5, 4.0) + perim(1.5, 2.0) * side(1.5, 2.0))
end subroutine user

program inline_external_func_entries
  implicit none
  integer :: a(4), x, total, i
  integer, external :: early, twice, thrice, plain
  real, external :: area, perim, side
  a = (/ 10, 20, 30, 40 /)
  total = 0
  call user(a, 4, total)
  print '(a, 4i6, i8)', 'a, total:', a, total
  x = early(5)
  do i = 1, 3
    x = x + thrice(x) - twice(i) * plain(i)
  end do
  print '(a, i10)', 'x:', x
  print '(a, 3f10.3)', 'area, perim, side:', area(3.0, 0.5), perim(3.0, 0.5), side(3.0, 0.5)
end program inline_external_func_entries
