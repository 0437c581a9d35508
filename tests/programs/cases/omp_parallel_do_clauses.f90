! A PARALLEL DO whose clauses give the serial sums: PRIVATE, SHARED,
! FIRSTPRIVATE, LASTPRIVATE and REDUCTION with +, *, MAX and .AND.
program omp_parallel_do_clauses
  implicit none
  integer, parameter :: n = 1000
  integer :: i, k, isum, iprod, imax, last, first, none
  integer(8) :: big
  real(8) :: a(n), dsum, t
  logical :: allpos, anyneg
  do i = 1, n
    a(i) = real(mod(i * 37, 101), 8)
  end do
  isum = 0
  iprod = 1
  imax = -1
  big = 0
  allpos = .true.
  anyneg = .false.
  dsum = 0d0
  first = 5
  last = -1
!$omp parallel do private(t) firstprivate(first) lastprivate(last) shared(a) &
!$omp& reduction(+:isum,dsum,big) reduction(max:imax) reduction(.and.:allpos) reduction(.or.:anyneg)
  do i = 1, n
    t = a(i) * 2d0
    isum = isum + i + first
    big = big + int(i, 8) * 1000000_8
    dsum = dsum + t
    imax = max(imax, int(a(i)))
    allpos = allpos .and. (a(i) >= 0d0)
    anyneg = anyneg .or. (a(i) < 0d0)
    last = i * 3
  end do
!$omp end parallel do
!$omp parallel do reduction(*:iprod)
  do k = 1, 12
    iprod = iprod * (mod(k, 3) + 1)
  end do
  print '(i8, i5, 2l2, i6)', isum, imax, allpos, anyneg, last
  print '(f12.1, i16)', dsum, big
  print '(i8)', iprod
  ! A loop that counts down, and one that runs no iteration.
  isum = 0
!$omp parallel do reduction(+:isum)
  do i = n, 1, -7
    isum = isum + i
  end do
  print '(i8)', isum
  isum = 0
  none = 0
!$omp parallel do reduction(+:isum)
  do i = 1, none
    isum = isum + 1
  end do
  print '(i8)', isum
end program
