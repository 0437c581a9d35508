program io_item_addresses
  ! The items before a nest handed to the run time are addressed with the
  ! values their subscripts have before the nest sets its DO variable.
  character(5) s
  integer(1) c(5)
  integer k(5)
  real v(4)
  integer i
  s = 'abcde'
  do i = 1, 5
    c(i) = int(i * 10, 1)
    k(i) = 0
  end do
  do i = 1, 4
    v(i) = i
  end do
  i = 2
  print *, s(i:i+1), (v(i), i = 1, 3)
  i = 2
  print *, c(i:i+1), (v(i), i = 1, 3)
  i = 2
  print *, c(i:4), (v(i), i = 1, 3), i
  i = 4
  read (5, *) k(i), s(i-2:i), (v(i), i = 1, 2)
  print *, k, s, v, i
  i = 1
  read (5, *) k(i+1:i+2), (v(i), i = 1, 2)
  print *, k, v, i
end program
