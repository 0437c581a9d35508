! The objects of a namelist group a namelist I/O statement names are
! referenced in the construct: DEFAULT(NONE) asks a clause for each.
program omp_default_none_namelist
  implicit none
  integer :: x, y
  real :: r
  namelist /g/ x, r
  namelist /h/ y
  x = 1; y = 2; r = 3.0
!$omp parallel default(none) shared(r)
  write (*, nml=g)
!$omp end parallel
!$omp parallel default(none)
  read (*, h)
!$omp end parallel
!$omp parallel default(none) shared(x, r) private(y)
  write (*, g)
  y = 0
!$omp end parallel
end program
