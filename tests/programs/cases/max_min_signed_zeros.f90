! MAX and MIN choose as the run-time entries do (A when A >= B, or A <= B,
! else B), whether computed inline or folded: equal values +0 and -0 give
! the same one at every level, and an unordered pair gives B.
program max_min_signed_zeros
  real :: p, n, q, x
  real(8) :: dp, dn, dq
  character(len=20) :: s = '0.0 -0.0 1.0'
  read (s, *) p, n, q
  read (s, *) dp, dn, dq
  ! Input of -0.0 gives +0.0: the negative zeros come from negation.
  n = -p
  dn = -dp
  x = (p - p) / (p - p)
  print '(4(F5.1,1X))', max(p, n), max(n, p), min(p, n), min(n, p)
  print '(4(F5.1,1X))', max(dp, dn), max(dn, dp), min(dp, dn), min(dn, dp)
  print '(4(F5.1,1X))', max(0.0, -0.0), max(-0.0, 0.0), min(0.0, -0.0), min(-0.0, 0.0)
  print '(4(F5.1,1X))', max(0d0, -0d0), max(-0d0, 0d0), min(0d0, -0d0), min(-0d0, 0d0)
  print '(4(F5.1,1X))', amax1(p, n, p), amin1(n, p, n), dmax1(dn, dp), dmin1(dp, dn)
  print '(4(F5.1,1X))', max(x, q), max(q, x), min(x, q), min(q, x)
end program
