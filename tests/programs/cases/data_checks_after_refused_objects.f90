! In a unit with a serious error the DATA checks still walk every object:
! objects that may not be initialised take their values, so a value left
! over is found; one value for a whole array serves every element.
block data init
  integer :: nb, loose, nc
  common nb
  common /named/ nc
  data nb, loose, nc / 1, 2, 3, 4 /
  integer :: wrong = .true. + 1
end block data

program checks_after_refused
  implicit none
  integer :: a(3), b(2)
  logical :: l(3)
  data a / 5 /, b / 6 /, l / 3*1 /
  b = .true.
end program
