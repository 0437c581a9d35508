! Arrays with lower bounds other than 1 filled and summed by element loops,
! a CHARACTER*10 padded on assignment, and substrings read and assigned.
program arrays_strings
  real a(0:4)
  integer m(-1:1, 2:3)
  integer i, j, total
  real s
  character*10 c
  character*3 d
  do i = 0, 4
    a(i) = i * 1.5
  end do
  s = 0.0
  do i = 0, 4
    s = s + a(i)
  end do
  print *, a(1), a(4), s
  do j = 2, 3
    do i = -1, 1
      m(i, j) = 10 * i + j
    end do
  end do
  total = 0
  do j = 2, 3
    do i = -1, 1
      total = total + m(i, j)
    end do
  end do
  print *, m(-1, 2), m(1, 3), m(0, 3), total
  c = 'abc'
  print *, '[', c, ']'
  d = c(2:4)
  print *, '[', d, ']', c(2:4), c(1:1)
  c(2:4) = 'XYZ'
  c(9:10) = 'qr'
  print *, '[', c, ']'
  print *, c(2:4), '[', c(8:10), ']'
end program arrays_strings
