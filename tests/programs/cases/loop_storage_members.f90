! DO loops over COMMON, module and EQUIVALENCE arrays under -Kloop -Kfuse:
! fused and interchanged where the storage relation allows it, kept as
! written where a member's overlap or a pointer forbids it. Checksums are
! exact.
module lsm_data
  implicit none
  integer, parameter :: n = 30
  integer :: ma(0:n + 1), mb(0:n + 1), mg(n, n)
  integer, target :: mt(0:n + 1)
  integer, pointer :: mp(:)
end module lsm_data

program loop_storage_members
  use lsm_data
  implicit none
  integer :: ca(0:n + 1), cb(0:n + 1), cg(n, n)
  common /lsmc/ ca, cb, cg
  integer :: u(0:n + 1), v(0:n + 2), p(n, n), q(2:n + 1, 0:n - 1), r(n, n), t(n, n)
  equivalence (u(0), v(1)), (p, q), (r(2, 1), t(1, 1))
  integer, target :: lt(0:n + 1)
  integer, pointer :: lp(:)
  integer :: i, j

  ! Module arrays: independent bodies fuse, then an element written before.
  ma = 0
  mb = 0
  do i = 1, n
    ma(i) = 3 * i
  end do
  do i = 1, n
    mb(i) = ma(i - 1) + i
  end do
  print '(a, 2(1x, i0))', 'module', sum(ma), sum(mb * (/ (i, i = 0, n + 1) /))

  ! COMMON arrays: an element written later keeps the loops apart.
  ca = 1
  cb = 0
  do i = 1, n
    ca(i) = i * i
  end do
  do i = 1, n
    cb(i) = ca(i + 1) - ca(i)
  end do
  print '(a, 2(1x, i0))', 'common', sum(ca), sum(cb * (/ (i, i = 0, n + 1) /))

  ! Interchange of a module and a COMMON array, first subscript's loop outermost.
  do i = 1, n
    do j = 1, n
      mg(i, j) = i + 7 * j
      cg(i, j) = mod(i * j, 11)
    end do
  end do
  do i = 1, n
    do j = 1, n
      cg(i, j) = cg(i, j) + mg(i, j)
    end do
  end do
  print '(a, 2(1x, i0))', 'nest', sum(cg), sum(cg(:, 2) * (/ (i, i = 1, n) /))

  ! v(i) is u(i-1): read behind the writes, the loops fuse; read ahead, not.
  u = 0
  do i = 1, n
    u(i) = 2 * i + 1
  end do
  do i = 1, n
    ma(i) = v(i) + i
  end do
  print '(a, 2(1x, i0))', 'behind', sum(ma), sum(u)
  u = 0
  do i = 1, n
    u(i) = 5 * i
  end do
  do i = 1, n
    mb(i) = v(i + 2) - i
  end do
  print '(a, 2(1x, i0))', 'ahead', sum(mb), sum(mb * (/ (i, i = 0, n + 1) /))

  ! q(i,j) is p(i-1,j+1): a crossed dependence keeps the nest as written.
  do i = 1, n
    do j = 1, n
      p(i, j) = i - 2 * j
    end do
  end do
  do i = 2, n
    do j = 1, n - 1
      p(i, j) = q(i, j) + p(i, j)
    end do
  end do
  print '(a, 2(1x, i0))', 'crossed', sum(p), sum(p(:, 1) * (/ (i, i = 1, n) /))

  ! t(i,j) is r(i+1,j): part of a column apart, nothing is known.
  do j = 1, n
    do i = 1, n
      r(i, j) = i * j
    end do
  end do
  do i = 1, n - 1
    do j = 1, n
      t(i, j) = t(i, j) + r(i, j)
    end do
  end do
  print '(a, 2(1x, i0))', 'partial', sum(r), sum(r(:, 3) * (/ (i, i = 1, n) /))

  ! Through a pointer (with its target's bounds): an element of the target
  ! written later keeps the loops apart.
  mt = 0
  mp => mt
  do i = 1, n
    mt(i) = 4 * i
  end do
  do i = 1, n
    ma(i) = mp(i + 1)
  end do
  lt = 0
  lp => lt
  do i = 1, n
    lp(i) = 3 * i
  end do
  do i = 1, n
    mb(i) = lt(i + 1)
  end do
  print '(a, 2(1x, i0))', 'pointer', sum(ma * (/ (i, i = 0, n + 1) /)), sum(mb * (/ (i, i = 0, n + 1) /))
end program loop_storage_members
