! Free form: a DO statement whose loop control lacks its commas is a DO
! statement (no assignment to DOI): one message each, and the loops'
! END DO and terminal statement still end them.
program do_control_without_commas
  implicit none
  integer :: i, doj
  doj = 2
  do i = 1 to 10
    print *, i
  end do
  do 10 i = 1 to doj
    print *, i
10 continue
  do i = 1
  end do
  print *, doj
end program do_control_without_commas
