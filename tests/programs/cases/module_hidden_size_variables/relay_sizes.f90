! Passes on procedures of other modules whose bounds and lengths read
! variables this module does not make visible (a PRIVATE one of
! hidden_sizes, one of base_counts it does not name), and has procedures of
! its own whose bounds and lengths read base_counts' variables.
module relay_sizes
  use hidden_sizes, only: pf, pc, pt, setp
  use base_counts, only: bf, bc, width => kb
  implicit none
  private :: width
contains
  function rf(x) result(r)
    real, intent(in) :: x
    real :: r(2 * width)
    r = x
  end function rf
  function rc() result(r)
    character(len=width) :: r
    r = 'klmnop'
  end function rc
  subroutine rset(n)
    integer, intent(in) :: n
    width = n
  end subroutine rset
end module relay_sizes
