! Consecutive ORDERED loops of one region, the first with NOWAIT: each loop
! runs its ORDERED sections in the order of its own iterations, while a
! thread done with the first loop goes on into the second.
program omp_ordered_nowait_loops
  implicit none
  integer :: log(16, 20), k(20), i, r
  integer, external :: omp_get_thread_num
  k = 0
  log = 0
!$omp parallel num_threads(2) private(i)
!$omp do ordered schedule(static, 1)
  do i = 1, 3
    if (omp_get_thread_num() /= 1) call pause()
!$omp ordered
    k(1) = k(1) + 1
    log(k(1), 1) = i
!$omp end ordered
  end do
!$omp end do nowait
!$omp do ordered schedule(static)
  do i = 1, 4
!$omp ordered
    k(2) = k(2) + 1
    log(k(2), 2) = i
!$omp end ordered
  end do
!$omp end do
!$omp end parallel
  call show(2)
  k = 0
!$omp parallel num_threads(4) private(i)
!$omp do ordered schedule(static)
  do i = 1, 8
    if (omp_get_thread_num() /= 1) call pause()
!$omp ordered
    k(1) = k(1) + 1
    log(k(1), 1) = i
!$omp end ordered
  end do
!$omp end do nowait
!$omp do ordered schedule(static)
  do i = 1, 16
!$omp ordered
    k(2) = k(2) + 1
    log(k(2), 2) = i
!$omp end ordered
  end do
!$omp end do
!$omp end parallel
  call show(2)
  ! More ORDERED loops than the run time keeps turns for at once, some of
  ! no iterations, every one NOWAIT.
  k = 0
!$omp parallel private(i, r)
  do r = 1, 20
!$omp do ordered schedule(dynamic)
    do i = 1, mod(r, 3) * 4
!$omp ordered
      k(r) = k(r) + 1
      log(k(r), r) = i
!$omp end ordered
    end do
!$omp end do nowait
  end do
!$omp end parallel
  call show(20)
contains
  subroutine pause()
    double precision, external :: omp_get_wtime
    double precision :: t
    t = omp_get_wtime()
    do while (omp_get_wtime() < t + 0.05d0)
    end do
  end subroutine
  subroutine show(loops)
    integer, intent(in) :: loops
    integer :: j
    do j = 1, loops
      print '(i3, ":", 16i3)', j, log(1:k(j), j)
    end do
  end subroutine
end program
