! Under the graph-colouring allocator at -O3 a freeze sent a node with
! moves still to coalesce to simplification, and the loop index ended up
! sharing one register and spill slot with its shifted copy.
program ra_frozen_moves
  implicit none
  complex(8) :: d(2)
  d = (/ (4.0d0, 0.0d0), (0.0d0, 2.0d0) /)
  d = d(1:2) / (2.0d0, 0.0d0) + exp(d * (0.0d0, 0.0d0))
  print '(4f8.3)', d
end program ra_frozen_moves
