program implied_do_io
  integer i, j, n, m, s, k(6), b(3,4)
  integer(2) i2
  real v(10)
  do i = 1, 10
    v(i) = i * 0.5
  end do
  do j = 1, 4
    do i = 1, 3
      b(i, j) = 10 * i + j
    end do
  end do
  n = 3; m = 0; s = 2
  ! handed to the run time as one array item
  print *, (v(i), i = 1, n)
  print *, i
  print *, 'x', (v(i), i = 1, 3, 2), 'y', i
  print *, (v(2*i+1), i = 1, 4, s), i
  print *, ((b(i,j), i = 1, n), j = 1, 4, 3), i, j
  print *, (b(2,j), b(1,j), j = 4, 1, -1), j
  j = 77
  print *, ((b(i,j), j = 1, 2), i = 1, m), i, j
  print *, (v(11-i), i = n, 1, -1)
  print *, (v(i2), i2 = 2, 5), i2
  write (6, '(3I4)') ((b(i, j), i = 1, 3), j = 1, 4)
  ! loops of transfers
  print *, ((i*10+j, j = 1, 3), i = 1, 2), i, j
  write (6, *) (i * 10, i = 5, 1, -2), i
  ! input
  read (5, *) (k(i), i = 1, 4)
  print *, k(1), k(2), k(3), k(4), i
  read (5, *) n, (k(i), i = 1, n), i
  print *, n, k(1), k(2), k(3), k(4), i
  read (5, *) ((b(i,j), i = 1, 2), j = 1, 2), i, j
  print *, b(1,1), b(2,1), b(1,2), b(2,2), i, j
  ! an item before a nest is written as it was before the nest starts
  i = 9
  print *, i, (v(i), i = 1, 3), i
end program
