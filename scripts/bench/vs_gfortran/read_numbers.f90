! List-directed READ of 100,000 numbers from standard input.
program read_numbers
  implicit none
  integer :: i
  real(8) :: x, s
  s = 0
  do i = 1, 100000
    read (*, *) x
    s = s + x
  end do
  print '(f20.4)', s
end program read_numbers
