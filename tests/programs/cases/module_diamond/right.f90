! The other side, which takes only some of the shared module.
module right
  use shared, only: events, record
  integer :: right_calls = 0
contains
  subroutine go_right()
    right_calls = right_calls + 1
    call record('rght')
  end subroutine
end module
