! FORMAT label variables across a parallel region: a label ASSIGNed before
! the region is a format inside it, one ASSIGNed inside it is one after it.
program omp_assigned_formats
  implicit none
  integer :: lab, i
  character(len=12) :: buf, cells(4)
100 format ('v=', i4)
200 format ('w=', i4)
  assign 100 to lab
!$omp parallel do
  do i = 1, 4
    write (cells(i), lab) i * 10
  end do
  print '(4(a,1x))', cells
!$omp parallel
!$omp single
  write (buf, lab) 7
  print *, buf
!$omp end single
!$omp end parallel
!$omp parallel private(lab)
!$omp single
  assign 200 to lab
  write (buf, lab) 8
  print *, buf
!$omp end single
!$omp end parallel
!$omp parallel
!$omp single
  assign 200 to lab
!$omp end single
!$omp end parallel
  write (buf, lab) 9
  print *, buf
end program
