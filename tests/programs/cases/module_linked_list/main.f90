! The main program walks the module's list through its own pointer.
program main
  use lists
  type(node), pointer :: p
  call start
  call push(3)
  call push(5)
  call more
  write (*, '(2I4)') length, total(head)
  p => head
  do while (associated(p))
    write (*, '(I4)', advance='no') p%value
    p => p%next
  end do
  write (*, *)
end program
