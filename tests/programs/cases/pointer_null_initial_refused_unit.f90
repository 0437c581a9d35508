! Two POINTERs initially disassociated in a unit refused for another
! reason: only that reason is reported, while a DATA value given twice
! still draws its warning.
program pointer_null_refused
  implicit none
  integer, pointer :: ip(:) => null()
  real, pointer :: rp(:) => null()
  real, pointer :: rq => null()
  integer :: m(3), k(2)
  data k(1) / 1 /, k(1) / 2 /
  m(1:2) = m(1:3)
  print *, associated(ip), associated(rp), associated(rq), k
end program
