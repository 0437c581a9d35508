! INTEGER powers of constant and variable bases by variable and
! expression exponents of both signs, in a procedure and its caller.
subroutine powers(n, m, k)
  integer :: n, m, k(10)
  k(1) = 2**(n - 1)
  k(2) = 2**n
  k(3) = (-2)**(n + 1)
  k(4) = 3**(n*2)
  k(5) = m**(n - 1)
  k(6) = m**2
  k(7) = (m + 1)**(n - 3)
  k(8) = 2**(-n)
  k(9) = 1**(-n) + (-1)**(-n)
  k(10) = m**(1 - n)
end subroutine

program integer_power_forms
  integer :: k(10), n
  do n = -1, 4
    call powers(n, 3, k)
    print '(10i8)', k
  end do
  n = 31
  call powers(n, -1, k)
  print '(10i12)', k(1), k(5), k(6), k(9), k(10)
end program
