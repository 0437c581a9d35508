! FUNCTIONs with ENTRY: each name returns its own result, also when the
! result is set before a RETURN, in a loop, or under a condition.
program entry_functions
  integer :: twice, thrice, total, negated
  real(8) :: scaled, shifted
  external twice, thrice, total, negated, scaled, shifted
  print *, twice(5)
  print *, thrice(5)
  print *, twice(-4) + thrice(2)
  print *, total(3), negated(4)
  print *, total(0), negated(0)
  print *, scaled(2.0d0), shifted(2.0d0)
end program

integer function twice(n)
  integer :: n, thrice
  twice = 2 * n
  return
entry thrice(n)
  thrice = 3 * n
end function

integer function total(n)
  integer :: n, negated, i
  total = 0
  do i = 1, n
    total = total + i
  end do
  if (n == 0) return
  total = total * 10
  return
entry negated(n)
  negated = -n
  if (n > 2) negated = negated * 100
end function

real(8) function scaled(x)
  real(8) :: x, shifted
  scaled = x * 1.5d0
  return
entry shifted(x)
  shifted = x + 0.25d0
end function
