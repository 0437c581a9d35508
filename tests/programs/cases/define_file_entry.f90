! DEFINE FILE in a subroutine takes effect at its entry, its associated
! variable a dummy argument: the run time goes on storing the next record
! number into the actual argument after the subroutine has returned.
program define_file_entry
  implicit none
  integer :: next, k
  call store(next)
  print '(I0)', next
  read (20'3) k
  print '(I0,1X,I0)', k, next
  close (20, status='delete')
end program define_file_entry

subroutine store(iv)
  implicit none
  integer :: iv
  define file 20(3, 2, u, iv)
  write (20'3) 7, 8
  write (20'1) 5, 6
end subroutine store
