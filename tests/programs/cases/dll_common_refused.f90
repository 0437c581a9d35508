! COMMON blocks that DLLEXPORT names outside BLOCK DATA, or DLLIMPORT inside
! it, are refused in either order; the other groups of the statement stay.
! An imported block's members take no initial values, DATA before or after
! the DLLIMPORT.
subroutine exported_before
  dllexport blk1
  common /blk1/ i, j /other/ k
  i = 1
end subroutine

subroutine exported_after
  common /blk2/ i
  dllexport blk2
  i = 2
end subroutine

block data imported_before
  dllimport blk3
  common /blk3/ i
end block data

block data imported_after
  common /blk4/ i
  dllimport blk4
end block data

program main
  dllimport blk5
  common /blk5/ i
  dllexport blk5
  print *, i
end program

subroutine initialised_after
  dllimport blk6
  common /blk6/ i, x(2)
  data x /1.0, 2.0/
  i = 1
end subroutine

subroutine initialised_before
  common /blk7/ i
  data i /3/
  dllimport blk7
  i = 1
end subroutine

! A module's COMMON block is not imported: module files keep no DLL mark.
module imported_in_module
  dllimport blk8
  common /blk8/ i
end module
