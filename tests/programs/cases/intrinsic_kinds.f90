! Kinds evaluated at compile time, with and without argument keywords.
program intrinsic_kinds
  integer, parameter :: wide = selected_int_kind(r=10)
  integer(wide) :: k
  k = 5
  print *, kind(1.0d0), selected_int_kind(9), selected_int_kind(19), selected_real_kind(6, 300), &
           selected_real_kind(40, 5000)
  print *, kind(k), kind('a'), kind(.true.), selected_real_kind(r=308), selected_real_kind(p=7)
end program intrinsic_kinds
