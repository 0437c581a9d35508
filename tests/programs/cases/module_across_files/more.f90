! An external subroutine in a file of its own that updates the module's
! variables.
subroutine more(k)
  use counters
  integer :: k
  call add(twice(k))
  scale = scale * 2.0
end subroutine
