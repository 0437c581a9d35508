! A REAL compare whose operand is a MIN or MAX result (a conditional move)
subroutine pick(b, k)
  real b(4)
  integer k
  k = 0
  if (b(1) > min(b(2), b(3))) k = k + 1
  if (b(4) <= max(b(2), b(3))) k = k + 10
  if (b(1) /= max(b(1), b(4))) k = k + 100
end subroutine
program p
  real b(4)
  integer k, t
  do t = 1, 4
    b = (/ real(t), 2.5, 1.5 * t, 3.0 /)
    call pick(b, k)
    print '(i4)', k
  end do
end program
