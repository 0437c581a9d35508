! REDUCTION of arrays of constant size, combined element by element: every
! operator on INTEGER, REAL, COMPLEX and LOGICAL arrays of rank 1 and 2,
! a PARALLEL and a SECTIONS reduction, and PRIVATE, FIRSTPRIVATE and
! LASTPRIVATE arrays; array constructors and intrinsic calls in the loops
! fill their temporaries and argument lists in each thread at once.
program omp_array_reductions
  implicit none
  integer, parameter :: n = 100
  integer :: i, j
  integer :: s(3), pr(2), mx(4), mn(4), ia(2), io(2), ie(2), w(3), p(3), f(3), l(3), c(4)
  integer(8) :: b(2,3)
  real(8) :: d(5), m(2,2), rc(2), re(2)
  real :: r(0:2), ra(3), rb(3)
  complex :: z(2)
  logical :: la(2), lo(2), lq(2), ln(2)
  s = 0; pr = 1; mx = -1000; mn = 1000; ia = -1; io = 0; ie = 0
  b = 0_8; d = 0d0; r = 0.0; z = (0.0, 0.0)
  la = .true.; lo = .false.; lq = .true.; ln = .false.
!$omp parallel do reduction(+:s,b,d,r,z) reduction(*:pr) reduction(max:mx) reduction(min:mn)
  do i = 1, n
    s(mod(i,3)+1) = s(mod(i,3)+1) + i
    pr(mod(i,2)+1) = pr(mod(i,2)+1) * merge(2, 1, mod(i,10) == 0)
    mx(mod(i,4)+1) = max(mx(mod(i,4)+1), mod(i*37, 101))
    mn(mod(i,4)+1) = min(mn(mod(i,4)+1), mod(i*37, 101))
    do j = 1, 3
      b(mod(i,2)+1, j) = b(mod(i,2)+1, j) + int(i, 8) * 1000000000_8 * j
    end do
    d(mod(i,5)+1) = d(mod(i,5)+1) + 0.5d0 * i
    r(mod(i,3)) = r(mod(i,3)) + 1.0
    z(mod(i,2)+1) = z(mod(i,2)+1) + cmplx(i, -i)
  end do
!$omp end parallel do
!$omp parallel do reduction(iand:ia) reduction(ior:io) reduction(ieor:ie) &
!$omp& reduction(.and.:la) reduction(.or.:lo) reduction(.eqv.:lq) reduction(.neqv.:ln)
  do i = 1, 16
    ia(mod(i,2)+1) = iand(ia(mod(i,2)+1), not(2**(mod(i,8))))
    io(mod(i,2)+1) = ior(io(mod(i,2)+1), 2**i)
    ie(mod(i,2)+1) = ieor(ie(mod(i,2)+1), i)
    la(mod(i,2)+1) = la(mod(i,2)+1) .and. (i /= 7)
    lo(mod(i,2)+1) = lo(mod(i,2)+1) .or. (i == 7)
    lq(mod(i,2)+1) = lq(mod(i,2)+1) .eqv. (i > 100)
    ln(mod(i,2)+1) = ln(mod(i,2)+1) .neqv. (i == 3)
  end do
!$omp end parallel do
  print '(3i6)', s
  print '(2i6)', pr
  print '(4i5)', mx
  print '(4i5)', mn
  print '(6i16)', b
  print '(5f9.1)', d
  print '(3f7.1)', r
  print '(4f8.1)', z
  print '(2i12)', ia
  print '(2i12)', io
  print '(2i12)', ie
  print '(8l2)', la, lo, lq, ln
  ! Whole-array and section assignments to the copies; c counts the team.
  c = 0
!$omp parallel reduction(+:c)
  c = c + 1
  c(2:3) = c(2:3) + 10
!$omp end parallel
  print '(4i4)', c / c(1)
  w = 0; m = 0d0; f = (/ 1, 2, 3 /); l = 0
!$omp parallel do reduction(+:w, m) private(p)
  do i = 1, 30
    p = (/ i, 2*i, 3*i /)
    w = w + p
    m(:, mod(i,2)+1) = m(:, mod(i,2)+1) + real(sum(p), 8)
  end do
!$omp end parallel do
  print '(3i6)', w
  print '(4f8.1)', m
!$omp parallel do firstprivate(f) lastprivate(l)
  do i = 1, 20
    l = f * i
  end do
!$omp end parallel do
  print '(3i6)', l
!$omp parallel sections reduction(+:w)
!$omp section
  w(1) = w(1) + 1
!$omp section
  w(3) = w(3) + 5
!$omp end parallel sections
  print '(3i6)', w
  ! MAX and MIN of REAL arrays of two kinds in one clause.
  ra = -1e30; rb = 1e30; rc = -1d300; re = 1d0
!$omp parallel do reduction(max:ra, rc) reduction(min:rb) reduction(*:re)
  do i = 1, 40
    ra(mod(i,3)+1) = max(ra(mod(i,3)+1), 0.5 * mod(i*7, 23))
    rb(mod(i,3)+1) = min(rb(mod(i,3)+1), 0.5 * mod(i*7, 23))
    rc(mod(i,2)+1) = max(rc(mod(i,2)+1), 0.5d0 * mod(i*11, 31))
    re(mod(i,2)+1) = re(mod(i,2)+1) * merge(2d0, 1d0, mod(i,5) == 0)
  end do
!$omp end parallel do
  print '(3f6.1)', ra, rb
  print '(4f8.1)', rc, re
end program
