! Under DEFAULT(PRIVATE) a namelist READ in the construct reads the
! thread's own copies of the group's objects, not the originals.
program omp_default_private_namelist
  implicit none
  integer :: x
  real :: r
  namelist /g/ x, r
  x = 2; r = 0.5
!$omp parallel default(private) num_threads(1)
  read (*, nml=g)
  write (*, nml=g)
!$omp end parallel
  print *, x, r
!$omp parallel default(private) shared(r) num_threads(1)
  read (*, nml=g)
!$omp end parallel
  print *, x, r
end program
