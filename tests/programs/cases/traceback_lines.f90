! The traceback gives the source line of every frame of compiled code.
program traceback_lines
  integer :: n
  call s(0)
end program
subroutine s(n)
  integer :: n, k, f
  k = f(n) + 1
  print *, k
end subroutine
integer function f(n)
  integer :: n
  f = 5 / n
end function
