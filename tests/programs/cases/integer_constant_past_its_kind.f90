! An integer constant too large for the variable (warnings 1092 and 2314)
! is converted when the statement runs: the low 32 bits.
program p
  integer :: i, j
  i = 2147483648
  j = -4294967297
  print *, i, j
end program p
