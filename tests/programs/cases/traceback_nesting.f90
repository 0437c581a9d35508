! A traceback of a 42-deep recursion stops after 40 callers.
program traceback_nesting
  call r(42)
end program

recursive subroutine r(n)
  integer :: n
  if (n > 0) then
    call r(n - 1)
  else
    call errtra()
  end if
end subroutine
