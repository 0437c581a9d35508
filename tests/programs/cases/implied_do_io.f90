program implied_do_io
  integer i, j, n, k(4), m(2,3)
  real v(3)
  n = 3
  do i = 1, 3
    v(i) = i * 0.5
  end do
  do j = 1, 3
    do i = 1, 2
      m(i, j) = 10 * i + j
    end do
  end do
  print *, (v(i), i = 1, n)
  print *, i
  print *, 'x', (v(i), i = 1, 3, 2), 'y'
  print *, ((m(i, j), j = 1, 3), i = 1, 2)
  print *, i, j
  write (6, '(3I4)') ((m(i, j), i = 1, 2), j = 1, 3)
  write (6, *) (i * 10, i = 5, 1, -2), i
  read (5, *) (k(i), i = 1, 4)
  print *, k, i
  read (5, *) n, (k(i), i = 1, n)
  print *, n, k, i
  n = 2
  print *, (v(i), i = 3, n)
  print *, i
end program
