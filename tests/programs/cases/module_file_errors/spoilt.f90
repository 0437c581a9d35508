! The module whose module information file the test spoils.
module spoilt
  integer :: total = 0
contains
  subroutine bump()
    total = total + 1
  end subroutine bump
end module spoilt
