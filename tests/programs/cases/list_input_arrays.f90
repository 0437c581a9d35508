! List-directed input into arrays: repeated strings, signs, a slash ending
! the list early, logical words, tabs between values.
program list_input_arrays
  character(len=4) :: c(4)
  integer :: k(5), i
  logical :: l(3)
  real :: x(3)
  do i = 1, 4
    c(i) = "none"
  end do
  read *, c
  print *, (c(i), '|', i = 1, 4)
  do i = 1, 5
    k(i) = -1
  end do
  read *, k
  print *, k
  read *, l
  print *, l
  do i = 1, 3
    x(i) = -1.0
  end do
  read *, x
  print *, x
  read *, i
  print *, i
end program list_input_arrays
