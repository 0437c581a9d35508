! The module both sides use.
module shared
  integer :: events = 0
  character(len=4) :: last = '----'
contains
  subroutine record(what)
    character(len=*), intent(in) :: what
    events = events + 1
    last = what
  end subroutine
end module
