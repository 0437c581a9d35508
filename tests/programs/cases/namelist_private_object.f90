! A PUBLIC namelist group of a module cannot hold a PRIVATE object (2325),
! whether the module's default is PRIVATE or the object alone is; a
! PRIVATE group and a module procedure's own group may.
module nml_default_private
  implicit none
  private
  integer :: hidden = 1, inner = 3
  integer, public :: shown = 2
  namelist /grp/ hidden, shown
  namelist /pgrp/ hidden, shown
  public :: grp
contains
  subroutine sub
    namelist /loc/ hidden, inner
    write (*, nml=loc)
  end subroutine sub
end module nml_default_private

module nml_private_object
  implicit none
  integer, private :: secret = 1
  integer :: open = 2
  namelist /dg/ open, secret
end module nml_private_object

program namelist_private_object
  use nml_default_private
  write (*, nml=grp)
end program namelist_private_object
