! A NAMELIST group or derived type named like a dummy argument is 1760,
! and a group named like the function's result is 1782 (before, the group
! or type took the dummy's or result's name over without a message).
subroutine listed(x, y)
  integer :: w
  namelist /x/ w
  type y
    integer :: c
  end type
end subroutine

function grouped() result(r)
  integer :: w
  namelist /r/ w
end function
