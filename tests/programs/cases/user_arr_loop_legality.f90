! Loop nests of constant bounds whose fusion or interchange is legal only
! in some cases: forward and backward distances between sibling loops,
! mixed-direction dependences in 2-D nests, DO-variable values after the
! loops, and scalars carried between loops.
program ua_loop_legality
  implicit none
  integer, parameter :: n = 24, m = 18
  real(8) :: a(0:n+1), b(0:n+1), c(0:n+1)
  real(8) :: p(0:n+1,0:m+1), q(0:n+1,0:m+1), r(n,m)
  integer :: i, j, k, l, ia(n), ib(n)
  real(8) :: s

  ! forward distance: the second loop reads what the first wrote earlier
  a = 0.0d0; b = 0.0d0
  do i = 1, n
    a(i+1) = real(i, 8)
  end do
  do i = 1, n
    b(i) = a(i) * 2.0d0
  end do
  print '(a,2f10.2)', 'forward ', sum(b), b(n)
  ! backward distance: the second loop reads an element the first writes later
  a = 1.0d0
  do i = 1, n
    a(i) = real(i, 8)
  end do
  do i = 1, n
    b(i) = a(i+1) + a(i-1)
  end do
  print '(a,2f10.2)', 'backward ', sum(b), b(1) + b(n)
  ! the second loop writes what the first reads behind it
  a = 2.0d0; c = 3.0d0
  do i = 1, n
    b(i) = c(i-1) + a(i)
  end do
  do i = 1, n
    c(i) = b(i) * 0.5d0
  end do
  print '(a,2f10.2)', 'anti ', sum(c(1:n)), sum(b(1:n))
  ! two different DO variables; their values after the loops
  do k = 1, n
    ia(k) = k * 3
  end do
  do l = 1, n
    ib(l) = ia(l) - l
  end do
  print '(a,3i6)', 'two variables ', sum(ib), k, l
  ! a scalar the first loop accumulates and the second reads
  s = 0.0d0
  do i = 1, n
    s = s + a(i)
  end do
  do i = 1, n
    c(i) = a(i) / s
  end do
  print '(a,f14.10)', 'scalar between ', sum(c(1:n))

  ! 2-D: row-order nests (interchange candidates) and their variables after
  forall (i = 0:n+1, j = 0:m+1) p(i,j) = real(i - j, 8)
  do i = 1, n
    do j = 1, m
      q(i,j) = p(i,j) * 3.0d0
    end do
  end do
  print '(a,f12.2,2i5)', 'plain nest ', sum(q(1:n,1:m)), i, j
  ! dependence (<,>): must stay in this order
  do i = 1, n
    do j = 1, m
      p(i,j) = p(i-1,j+1) + 1.0d0
    end do
  end do
  print '(a,f12.2,2f10.2)', 'wavefront ', sum(p(1:n,1:m)), p(n,1), p(1,m)
  ! anti dependence (<,>) the other way round
  forall (i = 0:n+1, j = 0:m+1) p(i,j) = real(i * j, 8)
  do i = 1, n
    do j = 1, m
      p(i,j) = p(i+1,j-1) * 0.5d0
    end do
  end do
  print '(a,f12.4)', 'anti wavefront ', sum(p(1:n,1:m))
  ! (=,<) and (<,=): interchange is legal
  forall (i = 0:n+1, j = 0:m+1) p(i,j) = real(i + 2*j, 8)
  do i = 1, n
    do j = 1, m
      p(i,j) = p(i,j-1) + p(i-1,j)
    end do
  end do
  print '(a,es20.12)', 'sweep ', sum(p(1:n,1:m))
  ! a nest with a scalar accumulator (not interchanged)
  s = 0.0d0
  do i = 1, n
    do j = 1, m
      s = s + p(i,j) * real(j, 8)
    end do
  end do
  print '(a,es20.12)', 'weighted ', s
  ! sibling 2-D nests: the second reads a neighbour the first writes later
  do j = 1, m
    do i = 1, n
      r(i,j) = real(i + j, 8)
    end do
  end do
  do j = 1, m
    do i = 1, n
      q(i,j) = r(i, min(j+1, m)) - r(i,j)
    end do
  end do
  print '(a,f10.2)', 'next column ', sum(q(1:n,1:m))
  do j = 1, m
    do i = 1, n
      r(i,j) = real(i * j, 8)
    end do
  end do
  do j = 1, m
    do i = 1, n
      q(i,j) = r(min(i+1, n), j) + r(i,j)
    end do
  end do
  print '(a,f10.2,2i5)', 'next row ', sum(q(1:n,1:m)), i, j
end program ua_loop_legality
