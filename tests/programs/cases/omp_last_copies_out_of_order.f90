! LASTPRIVATE takes the sequentially last iteration's and the lexically
! last SECTION's values however the threads run in time: the thread with
! the last iteration finishes first (dynamic schedule, slow early
! iterations), and a variable in FIRSTPRIVATE and LASTPRIVATE is copied
! back only after every thread's first copy is made (the master arrives
! late), scalars, arrays and CHARACTER alike.
program omp_last_copies_out_of_order
  use omp_lib
  implicit none
  integer :: i, x, bad, lastv, sec, y(3)
  character(len=4) :: c
  logical :: started
  lastv = -5
!$omp parallel do schedule(dynamic, 1) lastprivate(lastv, c)
  do i = 1, 9
    if (i /= 9) call spin(20000 * (10 - i))
    lastv = i * 11
    c = achar(64 + i) // 'end'
  end do
  print '(a, i4, 1x, a)', 'dynamic', lastv, c
  x = 10; bad = 0; y = 5; c = 'ab'
!$omp parallel reduction(+:bad) private(started)
  started = .false.
  if (omp_get_thread_num() == 0) call spin(3000000)
!$omp do schedule(static) firstprivate(x, y, c) lastprivate(x, y, c)
  do i = 1, 8
    if (.not. started) then
      if (x /= 10 .or. any(y /= 5) .or. c /= 'ab') bad = bad + 1
      started = .true.
    end if
    x = 100 + i
    y = 6
    c = 'zz'
  end do
!$omp end do
!$omp end parallel
  print '(a, i4, i3, 3i3, 1x, a)', 'first/last', x, bad, y, c
  sec = -1
!$omp parallel sections lastprivate(sec)
!$omp section
  call spin(2000000)
  sec = 10
!$omp section
  sec = 20
!$omp section
  sec = 30
!$omp end parallel sections
  print '(a, i4)', 'sections', sec
contains
  subroutine spin(m)
    integer, intent(in) :: m
    integer :: j, s
    s = 0
    do j = 1, m
      s = s + mod(j, 3)
    end do
    if (s < 0) print *, s
  end subroutine
end program omp_last_copies_out_of_order
