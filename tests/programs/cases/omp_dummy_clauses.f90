! Dummy arguments in PRIVATE, FIRSTPRIVATE, LASTPRIVATE and REDUCTION
! clauses: each thread works on its own copy, FIRSTPRIVATE copies in from
! the caller's variable, LASTPRIVATE and REDUCTION store back into it, and
! the caller's variable of a PRIVATE dummy is left as it was.
subroutine first_last(x, n)
  integer x, n, i
!$omp parallel do firstprivate(x) lastprivate(x)
  do i = 1, n
    x = (x / 1000) * 1000 + i
  end do
!$omp end parallel do
end subroutine

subroutine private_scalar(x, n, t)
  integer x, n, t, i
  t = 0
!$omp parallel do private(x) reduction(+:t)
  do i = 1, n
    x = i
    t = t + x
  end do
!$omp end parallel do
end subroutine

subroutine reduce(total, a, d, flag, n)
  integer total, a(3), n, i
  real(8) d(2, 2)
  logical flag
!$omp parallel do reduction(+:total, a) reduction(max:d) reduction(.and.:flag)
  do i = 1, n
    total = total + i
    a(mod(i, 3) + 1) = a(mod(i, 3) + 1) + i
    d(mod(i, 2) + 1, 1) = max(d(mod(i, 2) + 1, 1), dble(i))
    flag = flag .and. i > 0
  end do
!$omp end parallel do
end subroutine

! Whole-array statements and an actual argument on private dummy arrays.
subroutine arrays(b, c, n, t)
  integer b(4), c(2), n, t, i
  t = 0
!$omp parallel do firstprivate(b) lastprivate(c) reduction(+:t)
  do i = 1, n
    t = t + sum(b(2:4) - b(1:3))
    c = (/ i, 2 * i /)
    call bump(b, 4)
    b = b + 1
  end do
!$omp end parallel do
end subroutine

subroutine bump(v, m)
  integer m, v(m)
  v = v + 1
end subroutine

! A region's FIRSTPRIVATE dummy, a DO's LASTPRIVATE dummy inside it, and
! SECTIONS' LASTPRIVATE of a dummy array.
subroutine nested(x, y, s, n, t)
  integer x, y, s(2), n, t, i
  t = 0
!$omp parallel shared(n) firstprivate(y)
  y = y + 1
!$omp do lastprivate(x) reduction(+:t)
  do i = 1, n
    x = i + y
    t = t + 1
  end do
!$omp end do
!$omp sections lastprivate(s)
!$omp section
  s = (/ 1, 2 /)
!$omp section
  s = (/ 3, y /)
!$omp end sections
!$omp end parallel
end subroutine

! Each thread's copies hold its own values while the others write theirs
! (an orphaned DO: the copies are locals of the subroutine).
subroutine isolated(w, x, bad, n)
  integer w(4), x, bad, n, i, j, k
!$omp do private(w, x) reduction(+:bad)
  do i = 1, n
    w = i
    x = i
    k = 0
    do j = 1, 5000
      k = k + mod(j, 7)
    end do
    if (any(w /= i) .or. x /= i .or. k /= 14997) bad = bad + 1
  end do
!$omp end do
end subroutine

! A DO in a subroutine called from a region, reducing into its dummy (the
! caller's shared variable); the region's private dummy is broadcast from
! SINGLE by COPYPRIVATE.
subroutine orphan_sum(t, n)
  integer t, n, i
!$omp do reduction(+:t)
  do i = 1, n
    t = t + i
  end do
!$omp end do
end subroutine

subroutine broadcast(x, total)
  integer x, total
!$omp parallel private(x) reduction(max:total)
!$omp single
  x = 42
!$omp end single copyprivate(x)
  total = max(total, x)
!$omp end parallel
end subroutine

! A COMPLEX reduction and an array of lower bound 0; the dummy of a host
! in a region of its internal procedure.
subroutine bounds(z, a, n)
  integer n, i
  complex z
  integer a(0:3)
!$omp parallel do reduction(+:z) lastprivate(a)
  do i = 1, n
    z = z + cmplx(i, -i)
    a = (/ i, i + 1, i + 2, i + 3 /)
    a(0) = a(3) * 10
  end do
!$omp end parallel do
end subroutine

subroutine host(x, s)
  integer x, s
  call inner()
contains
  subroutine inner()
    integer i
    s = 0
!$omp parallel do firstprivate(x) reduction(+:s)
    do i = 1, 10
      x = x + 1
      s = s + x / 100
    end do
!$omp end parallel do
  end subroutine
end subroutine

program omp_dummy_clauses
  implicit none
  integer :: x, t, total, a(3), b(4), c(2), y, s(2), k, shared_sum
  real(8) :: d(2, 2)
  logical :: flag
  complex :: z
  x = 5000
  call first_last(x, 100)
  print '(8i8)', x
  x = 7
  call private_scalar(x, 100, t)
  print '(8i8)', x, t
  total = 10
  a = (/ 1, 2, 3 /)
  d = 0d0
  flag = .true.
  call reduce(total, a, d, flag, 100)
  print '(4i8, l3)', total, a, flag
  print '(4f8.1)', d
  b = (/ 1, 10, 100, 1000 /)
  c = 0
  call arrays(b, c, 99, t)
  print '(8i8)', b, c, t
  x = 0
  y = 1000
  s = 0
  call nested(x, y, s, 50, t)
  print '(8i8)', x, y, s, t
  shared_sum = 3
!$omp parallel
  call orphan_sum(shared_sum, 100)
!$omp end parallel
  print '(8i8)', shared_sum
  b = 5
  x = 6
  k = 0
!$omp parallel shared(b, x) reduction(+:k)
  call isolated(b, x, k, 200)
!$omp end parallel
  print '(8i8)', b(1), x, k
  x = -1
  k = 0
  call broadcast(x, k)
  print '(8i8)', x, k
  z = (1.0, 1.0)
  call bounds(z, b, 20)
  print '(2f8.1, 4i8)', z, b
  x = 100
  call host(x, t)
  print '(8i8)', x, t
end program
