! Attributes given again to variables a USE made visible are refused, so
! that no DIMENSION, declaration, PARAMETER or EQUIVALENCE can lay a
! different object over the module's storage; a NAMELIST group may hold them.
module tally_store
  implicit none
  integer :: hits = 0, misses = 0
  real :: ratio(2) = 0.0
end module tally_store

program report
  use tally_store
  dimension hits(3)
  real :: misses
  parameter (ratio = 1.0)
  integer :: spare(2)
  equivalence (spare, hits)
  namelist /counts/ hits, misses, ratio
  write (*, nml=counts)
end program report
