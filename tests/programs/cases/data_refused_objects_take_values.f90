! Objects a DATA group may not initialise are reported and still take their
! values, so the later objects of the group get theirs; a message naming an
! object is given once per statement, however many elements call for it.
block data init
  integer :: nb, loose, nc(2)
  common nb
  common /named/ nc
  data nb, loose, nc / 1, 2, 3, 4 /
end block data

program refused_objects
  implicit none
  integer :: nc(2)
  logical :: l(3)
  common /named/ nc
  data l / 3*1 /
  print '(2i3)', nc
  print '(3l2)', l
end program
