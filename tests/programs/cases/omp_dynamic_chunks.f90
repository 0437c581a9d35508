! SCHEDULE(DYNAMIC) and SCHEDULE(GUIDED): every iteration runs once,
! LASTPRIVATE takes the last one, ORDERED sections run in order, and loops
! of a region after NOWAIT each share out their own iterations.
program omp_dynamic_chunks
  implicit none
  integer, parameter :: n = 101
  integer :: i, hits(n), total, last, k
  ! One column a pass: NOWAIT lets passes overlap.
  integer :: passes(n, 3), passes2(n, 3)
  integer(8) :: j, total8
  hits = 0
  total = 0
!$omp parallel do schedule(dynamic) reduction(+:total)
  do i = 1, n
    hits(i) = hits(i) + 1
    total = total + i
  end do
  print *, 'dynamic', all(hits == 1), total
  k = 7
!$omp parallel do schedule(guided, k) reduction(+:total) lastprivate(last)
  do i = n, 1, -2
    hits(i) = hits(i) + 1
    total = total + i
    last = i
  end do
  print *, 'guided', count(hits == 2), total, last
  passes = 0
  passes2 = 0
!$omp parallel private(i)
  do k = 1, 3
!$omp do schedule(dynamic, 4)
    do i = 1, n
      passes(i, k) = passes(i, k) + 1
    end do
!$omp end do nowait
!$omp do schedule(guided)
    do i = 1, n
      passes2(i, k) = passes2(i, k) + 1
    end do
!$omp end do nowait
  end do
!$omp end parallel
  print *, 'nowait', all(passes == 1), all(passes2 == 1)
  total8 = 0
!$omp parallel do schedule(dynamic, 3) reduction(+:total8)
  do j = 3000000000_8, 3000000100_8
    total8 = total8 + (j - 3000000000_8)
  end do
  print *, 'integer8', total8
!$omp parallel do schedule(dynamic, 2) ordered
  do i = 1, 12
!$omp ordered
    write (*, '(i3)', advance='no') i
!$omp end ordered
  end do
  print *
!$omp parallel do schedule(guided) ordered
  do i = 20, 1, -3
!$omp ordered
    write (*, '(i3)', advance='no') i
!$omp end ordered
  end do
  print *
end program
