! A SCHEDULE chunk size that is a constant of zero or less is refused,
! whatever its kind or form; a positive one, or one known only at run
! time, is accepted.
program omp_schedule_chunk_signs
  integer, parameter :: none = 0, two = 2
  integer :: i, k, s
  k = 3; s = 0
!$omp parallel do schedule(static, 0) reduction(+:s)
  do i = 1, 10
    s = s + i
  end do
!$omp parallel do schedule(dynamic, two) reduction(+:s)
  do i = 1, 10
    s = s + i
  end do
!$omp parallel do schedule(guided, -1_8) reduction(+:s)
  do i = 1, 10
    s = s + i
  end do
!$omp parallel do schedule(static, k - 3) reduction(+:s)
  do i = 1, 10
    s = s + i
  end do
!$omp parallel do schedule(dynamic, none) reduction(+:s)
  do i = 1, 10
    s = s + i
  end do
!$omp parallel do schedule(static, 1_2) reduction(+:s)
  do i = 1, 10
    s = s + i
  end do
!$omp parallel do schedule(dynamic, two - 3) reduction(+:s)
  do i = 1, 10
    s = s + i
  end do
  print *, s
end program omp_schedule_chunk_signs
