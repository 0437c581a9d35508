! A module's variables set before any read: -Hu reports nothing and the
! program prints what it prints without the checks; values from DATA and
! initialisers, and storage shared through EQUIVALENCE, keep their values.
module hu_all_set_state
  implicit none
  integer :: count
  real :: total(2)
  character(len=3) :: label
  integer :: seeded, start = 3
  integer :: pair(2), second
  equivalence (pair(2), second)
  data seeded /9/
end module hu_all_set_state

subroutine fill_state()
  use hu_all_set_state
  implicit none
  count = 4
  total = (/ 1.5, 2.5 /)
  label = 'xyz'
  pair = (/ 6, 8 /)
end subroutine fill_state

subroutine report()
  use hu_all_set_state
  implicit none
  print *, count, total, label
  print *, seeded, start, second
end subroutine report

program checks_module_all_set
  use hu_all_set_state
  implicit none
  call fill_state()
  call report()
  count = count + 1
  call report()
end program checks_module_all_set
