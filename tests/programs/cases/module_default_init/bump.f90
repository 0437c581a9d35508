! A local of the module's type starts afresh at each call.
subroutine bump
  use shapes
  type(counter) :: local
  local%hits = local%hits + 1
  shared%hits = shared%hits + local%hits
  shared%tag = 'used'
  write (*, '(I4, F6.2)') local%hits, local%scale
end subroutine
