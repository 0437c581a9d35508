! Formatted WRITE of 100,000 numbers to a file.
program write_numbers
  implicit none
  integer :: i
  open (10, file='numbers.txt', status='replace')
  do i = 1, 100000
    write (10, '(i7, f14.4)') i, i * 0.37d0
  end do
  close (10)
  print '(a)', 'written'
end program write_numbers
