! The traceback: errtra prints the chain of active routines without an
! error; a division by zero in a subroutine prints it after the message.
program traceback_chain
  call s(0)
end program

subroutine s(n)
  integer :: n, k
  call errtra()
  k = 5 / n
  print *, k
end subroutine
