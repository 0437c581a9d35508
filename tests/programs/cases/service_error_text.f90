! zc_error writes its text on the standard output unit and then the chain
! of active routines; zc_prompt has no effect without a terminal; beep
! answers 1.
program service_error_text
  integer :: beep
  print *, 'before'
  call report()
  call zc_prompt('Value? ')
  print *, beep(440, 10)
end program

subroutine report()
  call zc_error('something went wrong')
end subroutine
