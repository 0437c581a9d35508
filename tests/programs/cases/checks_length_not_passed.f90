! Argument checks (-Ha) of an assumed-length CHARACTER dummy: a CHARACTER
! actual is silent; an actual of another type draws 315, and the run ends
! at the message, before the procedure reads the length the caller did
! not pass.
subroutine show(s)
  character(len=*) :: s
  print *, len(s), s
end subroutine show

program checks_length_not_passed
  integer :: i
  i = 3
  call show('abc')
  call show(i)
  print *, 'not reached'
end program checks_length_not_passed
