! Local objects of the module's type take its initial values; the
! module's own variable keeps its values across units.
program main
  use shapes
  type(counter) :: c
  write (*, '(I4, F6.2, 1X, A, L2)') c%hits, c%scale, c%tag, associated(c%next)
  c%hits = 5
  shared%hits = shared%hits + 2
  call bump
  write (*, '(2I4, 1X, A)') c%hits, shared%hits, shared%tag
end program
