! Association checks (-Hu) of elements and substrings of POINTER arrays
! passed as actual arguments: an associated one's is passed silently; a
! disassociated one's is reported (1572, serious, ends the run) before
! its address is passed.
program checks_held_element_actual
  implicit none
  character(len=4), pointer :: words(:)
  character(len=4), target :: store(2) = (/ 'abcd', 'efgh' /)
  integer :: n
  n = 2
  words => store
  call show(words(n)(2:3))
  nullify (words)
  call show(words(n)(2:3))
  print *, 'not reached'
contains
  subroutine show(x)
    character(len=*) :: x
    print *, 'text ', x
  end subroutine show
end program checks_held_element_actual
