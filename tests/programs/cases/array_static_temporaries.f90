! Statements of run-time shape over arrays of constant size, whose
! temporaries may take storage of that size: rank 2 and 3, sections that
! turn, transpose-like strides, a plane of a rank-3 array, zero extents.
program array_static_temporaries
  real :: b(4, 3), c(3, 4, 2)
  integer :: i, j, k
  do j = 1, 3
    do i = 1, 4
      b(i, j) = i + 10*j
    end do
  end do
  do k = 1, 2
    do j = 1, 4
      do i = 1, 3
        c(i, j, k) = i + 10*j + 100*k
      end do
    end do
  end do
  call turn(b, 4, 3)
  print '(4f6.1)', b
  call turn(b, 2, 2)
  print '(4f6.1)', b
  call turn(b, 0, 3)
  print '(4f6.1)', b
  call plane(c, 3, 2)
  print '(3f7.1)', c
  call plane(c, 2, 0)
  print '(3f7.1)', c
  call shift(b, 3)
  print '(4f6.1)', b
end program

subroutine turn(b, n, m)
  integer n, m
  real b(4, 3)
  b(1:n, 1:m) = b(n:1:-1, m:1:-1) + 0.5
end subroutine

subroutine plane(c, n, m)
  integer n, m
  real c(3, 4, 2)
  c(1:n, 2, 1:m) = c(n:1:-1, 3, m:1:-1) * 2.0 + c(1:n, 2, 1:m)
  c(1, 1:m, 1:m) = c(1:m, 1, 1:m)
end subroutine

subroutine shift(b, n)
  integer n
  real b(4, 3)
  b(2:n+1, 1:n) = b(1:n, 1:n) - b(2:n+1, 1:n)
end subroutine
