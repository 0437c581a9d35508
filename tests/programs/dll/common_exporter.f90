! The DLL's side of shared COMMON: BLOCK DATA units export the blocks, one
! with DLLEXPORT before its COMMON statement, one after it; a procedure
! of the DLL is exported too.
block data shared_data
  dllexport shared
  common /shared/ i, x(4)
  integer :: i
  real :: x
  data i /1/, x /4*0.5/
end block data

block data more_data
  common /more/ j(2)
  dllexport more
  integer :: j
  data j /2, 3/
end block data

subroutine bump(k)
  dllexport bump
  integer :: k
  k = k + 1
end subroutine
