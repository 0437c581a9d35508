! Presence checks (-Hu) of substrings of OPTIONAL CHARACTER dummies passed
! as actual arguments: a present one's is passed silently; an absent
! one's is reported (1575, serious, ends the run) before its address is
! passed.
program checks_absent_substring_actual
  implicit none
  call pass('abcd')
  call pass()
  print *, 'not reached'
contains
  subroutine pass(text)
    character(len=*), optional :: text
    call show(text(2:3))
  end subroutine pass
  subroutine show(x)
    character(len=*) :: x
    print *, 'text ', x
  end subroutine show
end program checks_absent_substring_actual
