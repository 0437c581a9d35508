! A module that passes the procedures of strs on and calls them itself.
module relay
  use strs
  implicit none
contains
  subroutine twice(n, c)
    integer, intent(in) :: n
    character(len=2*n), intent(out) :: c
    call fill(n, c(1:n))
    c(n+1:) = grow(n-1)
  end subroutine
end module
