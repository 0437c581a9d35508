program implied_do_kinds
  integer i, j
  real w(0:4), m(-1:1, 2:3)
  complex z(3)
  logical l(4)
  character(len=2) c(3)
  double precision d(3)
  do i = 0, 4
    w(i) = i
  end do
  do j = 2, 3
    do i = -1, 1
      m(i, j) = 10 * i + j
    end do
  end do
  z(1) = (1.0, 2.0); z(2) = (3.0, 4.0)
  l(1) = .true.; l(3) = .true.; l(4) = .true.
  l(2) = .false.
  c(1) = 'ab'; c(2) = 'cd'; c(3) = 'ef'
  d(1) = 1.5d0; d(2) = 2.5d0; d(3) = 3.5d0
  print *, (w(i), i = 0, 4, 2)
  print *, ((m(i, j), j = 2, 3), i = -1, 1)
  print *, (l(i), i = 1, 4)
  print *, (c(i), i = 3, 1, -1)
  print *, (d(i), i = 1, 3)
  write (6, '(3F5.1)') (d(i), i = 1, 3)
end program
