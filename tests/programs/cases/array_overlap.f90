! Assignments whose two sides overlap go through a temporary: a shifted
! section, a rank-2 column shift and a section of an adjustable dummy.
program p
  real a(5), c(6)
  integer m(3, 4), i, j
  do i = 1, 5
    a(i) = i
  end do
  a(2:5) = a(1:4)
  print *, a
  do j = 1, 4
    do i = 1, 3
      m(i, j) = i + 10*j
    end do
  end do
  m(:, 2:4) = m(:, 1:3)
  print *, m(2, :)
  do i = 1, 6
    c(i) = i
  end do
  call shift(c, 6)
  print *, c
end
subroutine shift(a, n)
  integer n
  real a(n)
  a(2:n) = a(1:n-1) + 10.0
end
