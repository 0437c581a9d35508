! The third level: a module that uses only the middle one.
module outer
  use middle
  character(len=5) :: tag = 'outer'
contains
  subroutine twice_round()
    call round()
    call round()
  end subroutine
end module
