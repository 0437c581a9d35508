! The group by USE without its objects; an own variable of a member's name.
module nmw
  use nmg, only: grp
  implicit none
  integer :: ia = 7
contains
  subroutine show()
    write (*, nml=grp)
  end subroutine
end module
