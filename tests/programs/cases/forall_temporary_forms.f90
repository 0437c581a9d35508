! FORALL assignments whose sides overlap and need a temporary of array
! sections (of constant or run-time shape), of COMPLEX elements, or of
! CHARACTER elements whose length is known only at run time.
program p
  integer a(3, 4), i, j, n
  real b(2, 3)
  complex z(4), w(2, 2)
  character(5) u(3)
  do j = 1, 4
    do i = 1, 3
      a(i, j) = 10*i + j
    end do
  end do
  ! Each index value writes a row section that another reads.
  forall (i = 1:2) a(i, :) = a(i + 1, :)
  print '(4i4)', (a(i, :), i = 1, 3)
  forall (j = 2:4) a(1:2, j) = a(2:3, j - 1) * 2
  print '(4i4)', (a(i, :), i = 1, 3)
  ! Sections whose extents are known only at run time.
  n = 3
  forall (i = 1:2) a(i, 1:n) = a(i + 1, 2:n + 1) + i
  print '(4i4)', (a(i, :), i = 1, 3)
  forall (i = 1:3, a(i, 1) > 40) a(i, n - 1:n) = a(4 - i, 1:2)
  print '(4i4)', (a(i, :), i = 1, 3)
  b = reshape((/ 1.0, 2.0, 3.0, 4.0, 5.0, 6.0 /), (/ 2, 3 /))
  forall (i = 1:2, b(i, 1) > 0.0) b(i, 2:3) = b(3 - i, 1:2) + 0.5
  print '(3f6.2)', (b(i, :), i = 1, 2)
  do i = 1, 4
    z(i) = cmplx(i, -i)
  end do
  forall (i = 2:4) z(i) = z(i - 1) * (0.0, 1.0)
  print '(4(2f6.1))', z
  do j = 1, 2
    do i = 1, 2
      w(i, j) = z(i + 2*(j - 1))
    end do
  end do
  forall (i = 1:2, j = 1:2) w(i, j) = w(j, i) + cmplx(i, j)
  print '(4(2f6.1))', w
  forall (i = 1:4, real(z(i)) < 2.0) z(i) = conjg(z(5 - i))
  print '(4(2f6.1))', z
  u = (/ 'abcde', 'fghij', 'klmno' /)
  call shift(u, 3)
  print '(3a6)', u
  call rotate(u(2:3), 2)
  print '(3a6)', u
contains
  subroutine shift(s, n)
    integer n
    character(*) s(n)
    integer k
    forall (k = 1:n - 1) s(k) = s(k + 1)
    s(n) = '*'
  end subroutine
  subroutine rotate(s, n)
    integer n
    character(*) s(:)
    integer k
    forall (k = 1:n, s(k)(1:1) /= ' ') s(k) = s(n + 1 - k)(2:) // '+'
  end subroutine
end
