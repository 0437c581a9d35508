! Undefined-value checks (-Hu) of INTENT(OUT) dummies: at each entry the
! actual's storage becomes undefined, so a value the procedure leaves
! unset is reported where the caller reads it (here in an IF condition);
! one it sets is silent.
program checks_intent_out
  implicit none
  integer :: k, m, n
  real :: r(3)
  k = 5
  m = 6
  r = 1.0
  call sets(k, r)
  print *, k, r
  call forgets(m)
  if (m > 0) n = 1
  call sets(m, r)
  n = m + 1
  print *, n
end program checks_intent_out

subroutine sets(j, x)
  implicit none
  integer, intent(out) :: j
  real, intent(out) :: x(3)
  j = 1
  x = 2.0
end subroutine sets

subroutine forgets(j)
  implicit none
  integer, intent(out) :: j
end subroutine forgets
