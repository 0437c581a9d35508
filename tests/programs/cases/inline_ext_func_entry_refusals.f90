! External functions with ENTRY points that stay calls under -x-: an ENTRY
! whose result has another type than the function's (the results overlap
! without being one variable of one type), and an ENTRY with other dummy
! arguments. Their results still come back right.
integer function ival(k)
  integer :: k
  real :: rval
  ival = 3 * k
  return
entry rval(k)
  rval = 0.5 * real(k)
end function ival

integer function both(a, b)
  integer :: a, b, first
  both = a + b
  return
entry first(a)
  first = 10 * a
end function both

program inline_ext_func_entry_refusals
  implicit none
  integer, external :: ival, both, first
  real, external :: rval
  integer :: i, s
  real :: t
  s = 0
  t = 0.0
  do i = 1, 4
    s = s + ival(i) + both(i, s) + first(i)
    t = t + rval(i)
  end do
  print '(a, i8, f10.3)', 's, t:', s, t
end program inline_ext_func_entry_refusals
