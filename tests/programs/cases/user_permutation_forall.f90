program permutation_matrices
  implicit none
  integer, parameter :: n = 7
  integer :: perm(n), inv(n), p(n, n), q(n, n), pq(n, n), ident(n, n)
  integer :: i, j, k, a(n, n), b(n, n), cyc(n)
  real :: r(n, n), lower(n, n)
  logical :: ok
  integer, allocatable :: v(:), w(:)

  ! a permutation from an implied DO: i -> 3*i mod 7 (+1)
  perm = (/ (mod(3 * i, n) + 1, i = 0, n - 1) /)
  write (*, '(a, 7i3)') 'perm     ', perm
  forall (i = 1:n) inv(perm(i)) = i
  write (*, '(a, 7i3)') 'inverse  ', inv
  write (*, '(a, l1)') 'composes to identity: ', all(perm(inv) == (/ (i, i = 1, n) /))

  p = 0
  forall (i = 1:n, j = 1:n, perm(i) == j) p(i, j) = 1
  forall (i = 1:n, j = 1:n) ident(i, j) = merge(1, 0, i == j)
  write (*, '(a)') 'permutation matrix:'
  write (*, '(7i2)') (p(i, :), i = 1, n)
  write (*, '(a, l1)') 'P * transpose(P) = I: ', all(matmul(p, transpose(p)) == ident)
  write (*, '(a, 7i2)') 'row sums ', sum(p, dim=2)
  write (*, '(a, 7i2)') 'col sums ', sum(p, dim=1)
  write (*, '(a, 7i2)') 'maxloc rows ', maxloc(p, dim=2)
  write (*, '(a, l1)') 'maxloc is perm: ', all(maxloc(p, dim=2) == perm)

  ! Q from the inverse, built with a constructor reshaped
  q = reshape((/ ((merge(1, 0, inv(i) == j), i = 1, n), j = 1, n) /), (/ n, n /))
  pq = matmul(p, q)
  write (*, '(a, l1)') 'P * Q = I: ', all(pq == ident)
  write (*, '(a, l1)') 'Q = transpose(P): ', all(q == transpose(p))

  ! applying P to a matrix permutes its rows
  forall (i = 1:n, j = 1:n) a(i, j) = 10 * i + j
  b = matmul(p, a)
  ok = .true.
  do i = 1, n
    ok = ok .and. all(b(i, :) == a(perm(i), :))
  end do
  write (*, '(a, l1)') 'rows permuted: ', ok

  ! masked FORALL on a triangle, with an overlapping right-hand side
  forall (i = 1:n, j = 1:n) r(i, j) = real(i - j)
  forall (i = 2:n, j = 1:n, j < i) r(i, j) = r(i - 1, j) + r(i, j)
  lower = 0.0
  forall (i = 1:n, j = 1:n, i >= j) lower(i, j) = r(i, j)
  write (*, '(a)') 'lower triangle:'
  write (*, '(7f5.0)') (lower(i, :), i = 1, n)
  write (*, '(a, f6.0)') 'trace ', sum((/ (lower(i, i), i = 1, n) /))

  ! nested FORALL with WHERE inside
  a = 0
  forall (i = 1:n)
    forall (j = 1:n, mod(i + j, 2) == 0) a(i, j) = i * j
    where (a(i, :) > 12) a(i, :) = -a(i, :)
  end forall
  write (*, '(a)') 'checker:'
  write (*, '(7i4)') (a(i, :), i = 1, n)
  write (*, '(a, i4, a, i4)') 'negatives ', count(a < 0), ' sum ', sum(a)

  ! cycles of the permutation
  cyc = 0
  k = 0
  do i = 1, n
    if (cyc(i) /= 0) cycle
    k = k + 1
    j = i
    do while (cyc(j) == 0)
      cyc(j) = k
      j = perm(j)
    end do
  end do
  write (*, '(a, i2, a, 7i2)') 'cycles ', k, ' labels', cyc
  write (*, '(a, i3)') 'sign ', (-1) ** (n - k)

  ! vector subscripts and constructors of variable length
  allocate(v(0))
  do i = 1, n
    allocate(w(size(v) + mod(i, 3)))
    w = (/ v, (perm(i), j = 1, mod(i, 3)) /)
    deallocate(v)
    allocate(v(size(w)))
    v = w
    deallocate(w)
  end do
  write (*, '(a, i3, a, 20i2)') 'grown ', size(v), ':', v
  allocate(w(count(v > 3)))
  w = pack(v, v > 3)
  write (*, '(a, 20i2)') 'packed ', w
  write (*, '(a, 7i3)') 'reversed perm ', perm(n:1:-1)
  write (*, '(a, 7i3)') 'perm of perm  ', perm(perm)
  write (*, '(a, l1)') 'identity check with any: ', .not. any(p /= transpose(q))
end program permutation_matrices
