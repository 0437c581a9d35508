! One thread stores module, COMMON, dummy and host variables, hands them
! over through FLUSH (a flag spin-wait) or CRITICAL, waits until the other
! thread has read them and stores them again. Optimized code once removed
! the first stores of the module and COMMON variables as dead: the
! parallel layer's calls were taken for calls that touch no storage.
module sync_stores
  integer :: mflag = 0, mdata = 0
end module

subroutine by_flush(d, hv)
  use sync_stores
  use omp_lib
  implicit none
  integer :: d, hv, cm, cflag, got(4)
  common /cflush/ cm, cflag
  got = -1
!$omp parallel shared(got) num_threads(2)
  if (omp_get_num_threads() == 2) then
    if (omp_get_thread_num() == 0) then
      mdata = 1
      cm = 2
      d = 3
      hv = 4
!$omp flush
      mflag = 1
!$omp flush
      do
!$omp flush
        if (cflag == 1) exit
      end do
      mdata = 5
      cm = 6
      d = 7
      hv = 8
    else
      do
!$omp flush
        if (mflag == 1) exit
      end do
!$omp flush
      got = (/ mdata, cm, d, hv /)
!$omp flush
      cflag = 1
!$omp flush
    end if
  end if
!$omp end parallel
  print '(a,4i3,a,4i3)', 'flush   ', got, ' /', mdata, cm, d, hv
end subroutine

subroutine by_critical(d, hv)
  use sync_stores
  use omp_lib
  implicit none
  integer :: d, hv, cm, cflag, got(4), ok
  common /ccrit/ cm, cflag
  got = -1
!$omp parallel shared(got) private(ok) num_threads(2)
  if (omp_get_num_threads() == 2) then
    if (omp_get_thread_num() == 0) then
!$omp critical
      mdata = 1
      cm = 2
      d = 3
      hv = 4
      mflag = 1
!$omp end critical
      do
!$omp critical
        ok = cflag
!$omp end critical
        if (ok == 1) exit
      end do
      mdata = 5
      cm = 6
      d = 7
      hv = 8
    else
      do
!$omp critical
        ok = mflag
!$omp end critical
        if (ok == 1) exit
      end do
!$omp critical
      got = (/ mdata, cm, d, hv /)
      cflag = 1
!$omp end critical
    end if
  end if
!$omp end parallel
  print '(a,4i3,a,4i3)', 'critical', got, ' /', mdata, cm, d, hv
end subroutine

program sync_shared_stores
  use sync_stores
  implicit none
  integer :: d, hv, cm1, cf1, cm2, cf2
  common /cflush/ cm1, cf1
  common /ccrit/ cm2, cf2
  cm1 = 0; cf1 = 0; d = 0; hv = 0
  call by_flush(d, hv)
  mflag = 0; mdata = 0
  cm2 = 0; cf2 = 0; d = 0; hv = 0
  call by_critical(d, hv)
end program
