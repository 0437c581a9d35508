! A DO loop ending on a label no statement defines: the label's message
! alone, not a second one for the loop the unit's END closes; loops
! sharing the label get one message between them.
program loop_label_never_defined
  integer :: i, j, k
  do 20 i = 1, 3
    print *, i
  end do
  do 30 j = 1, 2
    do 30 k = 1, 2
      print *, j, k
end program loop_label_never_defined
