! A FUNCTION with an ENTRY: each name returns its own result, also when
! the result is set before a RETURN and the other exit follows.
program entry_functions
  integer :: twice, thrice
  external twice, thrice
  print *, twice(5)
  print *, thrice(5)
  print *, twice(-4) + thrice(2)
end program

integer function twice(n)
  integer :: n, thrice
  twice = 2 * n
  return
entry thrice(n)
  thrice = 3 * n
end function
