! One side of the diamond.
module left
  use shared
contains
  subroutine go_left()
    call record('left')
  end subroutine
end module
