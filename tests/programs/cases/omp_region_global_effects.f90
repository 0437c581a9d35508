! A PARALLEL region whose statements call a procedure that reads and
! writes COMMON and module variables: a store before the region reaches
! the procedure, a value after the region is the one it left (optimized
! code once dropped the second store of pos, so the region's calls
! started from the first call's count and stored past the array).
module region_counts
  integer :: hits = 0
end module

subroutine seq(out, n)
  use region_counts
  implicit none
  integer :: n, out(n), i, pos
  common /cpos/ pos
  do i = 1, n
    pos = pos + 1
    out(pos) = i
  end do
  hits = hits + 1
end subroutine

program region_global_effects
  use region_counts
  implicit none
  integer :: out(12), pos
  common /cpos/ pos
  pos = 0
  call seq(out, 12)
  print '(12i3)', out
  pos = 0
  hits = 0
  out = 0
!$omp parallel num_threads(1)
  call seq(out, 12)
!$omp end parallel
  print '(12i3)', out
  print *, hits
end program
