! MERGE with a mask known only at run time, and kind selection of
! variables (the kinds this compiler has).
program merge_and_kinds
  implicit none
  integer :: i, j, r, p
  integer(8) :: big, small
  real(8) :: x, y
  complex :: z1, z2
  logical :: t
  i = 1; j = 2; x = 1.5d0; y = -2.5d0; t = .true.
  big = 2_8**40; small = -3
  z1 = (1.0, 2.0); z2 = (3.0, -4.0)
  print *, merge(300, 2, t), merge(300, 2, i > j)
  print *, merge(x, y, i > j), merge(x, y, i < j)
  print *, merge(big, small, t), merge(t, .false., i > j)
  print *, merge(z1, z2, i > j)
  r = 9
  print *, selected_int_kind(r), selected_int_kind(r + 1), selected_int_kind(r + 10)
  p = 7
  print *, selected_real_kind(p=p)
  p = 5; r = 400
  print *, selected_real_kind(p=p, r=r)
end program merge_and_kinds
