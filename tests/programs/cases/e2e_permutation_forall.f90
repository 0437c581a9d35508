! Builds permutation matrices with FORALL (with and without masks) and
! array constructors with implied DO loops, and checks them: one 1 in
! each row and column, P transposed is its inverse, P applied to a vector
! permutes it, and the product of two is the matrix of the composition.
program e2e_permutation_forall
  implicit none
  integer, parameter :: n = 6
  integer :: perm(n), sigma(n), inverse(n), composed(n)
  integer :: p(n,n), q(n,n), pq(n,n), eye(n,n), v(n), w(n)
  integer :: i, j, k, ident(n)
  integer :: cycle_len(n)
  logical :: seen(n)
  real :: band(n,n)

  ! A permutation from an implied-DO constructor: i -> 3i mod 7.
  perm = (/ (mod(3 * i, n + 1), i = 1, n) /)
  write (*, '(a,6i3)') 'perm    ', perm
  sigma = (/ (n + 1 - i, i = 1, n) /)
  write (*, '(a,6i3)') 'sigma   ', sigma

  ! P(i, perm(i)) = 1: cleared by one FORALL, set by another.
  forall (i = 1:n, j = 1:n) p(i, j) = 0
  forall (i = 1:n) p(i, perm(i)) = 1
  ! Q with a mask: Q(i, j) = 1 where j = sigma(i).
  forall (i = 1:n, j = 1:n, j == sigma(i))
    q(i, j) = 1
  end forall
  forall (i = 1:n, j = 1:n, j /= sigma(i)) q(i, j) = 0

  write (*, '(a)') 'P:'
  do i = 1, n
    write (*, '(6i2)') p(i, :)
  end do

  write (*, '(a,l1)') 'one per row:    ', all(sum(p, dim=2) == 1)
  write (*, '(a,l1)') 'one per column: ', all(sum(p, dim=1) == 1)
  write (*, '(a,l1)') 'entries 0 or 1: ', all(p == 0 .or. p == 1)
  write (*, '(a,i3)') 'count of ones:  ', count(p == 1)

  ! Identity by a masked FORALL over a zero matrix.
  eye = 0
  forall (i = 1:n, j = 1:n, i == j) eye(i, j) = 1
  write (*, '(a,l1)') 'P Pt = I: ', all(matmul(p, transpose(p)) == eye)
  write (*, '(a,l1)') 'Pt P = I: ', all(matmul(transpose(p), p) == eye)

  ! The inverse permutation by FORALL with a vector subscript target.
  forall (i = 1:n) inverse(perm(i)) = i
  write (*, '(a,6i3)') 'inverse ', inverse
  ident = (/ (i, i = 1, n) /)
  write (*, '(a,l1)') 'perm(inverse) = id: ', all(perm(inverse) == ident)
  ! The matrix of the inverse permutation is P transposed.
  forall (i = 1:n, j = 1:n) q(i, j) = merge(1, 0, j == inverse(i))
  write (*, '(a,l1)') 'matrix of inverse = Pt: ', all(q == transpose(p))
  forall (i = 1:n, j = 1:n, j == sigma(i)) q(i, j) = 1
  forall (i = 1:n, j = 1:n, j /= sigma(i)) q(i, j) = 0

  ! P applied to a vector picks v(perm(i)).
  v = (/ (10 * i + 1, i = 1, n) /)
  w = matmul(p, v)
  write (*, '(a,6i4)') 'P v     ', w
  write (*, '(a,l1)') 'P v = v(perm): ', all(w == v(perm))

  ! Composition: (P Q)(i, :) selects row perm(i) of Q, so P Q is the
  ! matrix of i -> sigma(perm(i)).
  pq = matmul(p, q)
  composed = (/ (sigma(perm(i)), i = 1, n) /)
  write (*, '(a,6i3)') 'composed', composed
  ok_loop: do i = 1, n
    do j = 1, n
      k = merge(1, 0, j == composed(i))
      if (pq(i, j) /= k) then
        write (*, '(a,2i3)') 'P Q differs at ', i, j
        exit ok_loop
      end if
    end do
  end do ok_loop
  write (*, '(a,l1)') 'P Q is the composition: ', all(pq == reshape( &
    (/ ((merge(1, 0, j == composed(i)), i = 1, n), j = 1, n) /), (/ n, n /)))

  ! Cycle lengths of perm.
  seen = .false.
  cycle_len = 0
  do i = 1, n
    if (seen(i)) cycle
    k = i
    j = 0
    do
      seen(k) = .true.
      j = j + 1
      k = perm(k)
      if (k == i) exit
    end do
    cycle_len(i) = j
  end do
  write (*, '(a,6i2,a,i3)') 'cycles  ', cycle_len, '  sum', sum(cycle_len)

  ! A banded real matrix from a masked FORALL, then its diagonal pulled
  ! out by a constructor.
  band = 0.0
  forall (i = 1:n, j = 1:n, abs(i - j) <= 1) band(i, j) = real(i * 10 + j) / 4.0
  write (*, '(a,6f7.2)') 'diag    ', (/ (band(i, i), i = 1, n) /)
  write (*, '(a,5f7.2)') 'super   ', (/ (band(i, i + 1), i = 1, n - 1) /)
  write (*, '(a,i3)') 'band nonzeros ', count(band /= 0.0)

  ! FORALL with a permuted right-hand side: rows of P reordered by sigma.
  forall (i = 1:n) q(i, :) = p(sigma(i), :)
  write (*, '(a,6i3)') 'rows    ', (/ (maxloc(q(i, :), dim=1), i = 1, n) /)
  write (*, '(a,l1)') 'still a permutation: ', all(sum(q, 1) == 1) .and. all(sum(q, 2) == 1)
end program e2e_permutation_forall
