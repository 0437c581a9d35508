program gen_main
  use ext_mod, dollars => money
  use base_mod, only: operator(.gt.)
  implicit none
  type(account) :: accts(3)
  type(dollars) :: m(3), big
  real :: r(3), back
  r = (/ 1.25, 10.5, 0.07 /)
  m = r
  accts(1) = account('ann', m(1))
  accts(2) = account('ben', m(2))
  accts(3) = account('cy', m(3) + m(3))
  print '(a)', describe(7)
  print '(a)', describe(2.5)
  print '(a)', describe(m(2))
  print '(a)', describe(accts(3))
  big = total(accts)
  print '(a)', describe(big)
  print '(3l2)', m .gt. m(1)
  back = big
  print '(f8.2)', back
  m = m + m
  r = m
  print '(3f8.2)', r
end program gen_main
