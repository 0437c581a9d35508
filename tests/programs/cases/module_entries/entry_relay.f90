! A module that has the ENTRY points by USE, one of them renamed.
module relay
  use counters, only: sub, down => sub, tenfold
  implicit none
contains
  subroutine relay_down(k)
    integer, intent(inout) :: k
    call down(k)
  end subroutine relay_down
end module relay
