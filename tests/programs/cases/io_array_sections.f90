program io_array_sections
  integer v(10), b(3,4), i, j, k(6)
  real r(6)
  logical f(4)
  integer(8) l(4)
  real(8) d(4)
  do i = 1, 10
    v(i) = i * 11
  end do
  do j = 1, 4
    do i = 1, 3
      b(i, j) = 10 * i + j
    end do
  end do
  do i = 1, 6
    r(i) = 0.5 * i
    k(i) = 0
  end do
  f(1) = .true.; f(2) = .false.; f(3) = .true.; f(4) = .false.
  ! constant sections, one and two dimensions
  print *, v(2:8:2)
  print *, v(3:5), v(9:)
  print *, b(2, :), b(1:3:2, 2:4)
  print *, r(6:1:-2), f(2:4)
  ! bounds known at run time; an empty section writes nothing
  i = 4; j = 7
  print *, v(i:j), '|', v(j:i), '|'
  print *, b(i-2, j-6:), v(j:i:-1)
  write (6, '(4I5)') b(:, 2:3)
  ! eight-byte elements
  do i = 1, 4
    l(i) = 1000000000_8 * i
    d(i) = i + 0.5d0
  end do
  print *, l(4:1:-3), d(::2)
  ! input into sections
  read (5, *) k(2:6:2)
  print *, k
  read (5, *) b(3, 2:4), v(i:j)
  print *, b(3, :), v(3:8)
  ! arrays of adjustable shape
  call adjustable(v, 5)
  call matrix(b, 3, 4)
  call assumed_size(v, 4)
end program

subroutine assumed_size(a, n)
  integer n, a(*)
  print *, a(2:n), a(n:1:-3)
end subroutine

subroutine adjustable(a, n)
  integer n, a(n)
  print *, a
  print *, a(n:1:-2)
end subroutine

subroutine matrix(a, m, n)
  integer m, n, a(m, n)
  print *, a(2, :), a(:, n)
  print *, a(m:1:-2, 2:n:2)
end subroutine
