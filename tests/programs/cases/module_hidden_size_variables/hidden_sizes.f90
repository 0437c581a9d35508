! Module procedures whose result bounds and CHARACTER lengths (of results
! and dummies) read the module's PRIVATE variables: the callers read them
! through the module's storage without being able to name them.
module hidden_sizes
  implicit none
  private
  public :: pf, pc, pw, pt, setp
  integer :: np = 3, lp = 4
contains
  function pf(x) result(r)
    real, intent(in) :: x
    real :: r(np)
    r = x
  end function pf
  function pc() result(r)
    character(len=lp + 1) :: r
    r = 'abcdefgh'
  end function pc
  function pw(n) result(r)
    integer, intent(in) :: n
    character(len=lp) :: r(n + np)
    r = 'wxyz'
  end function pw
  subroutine pt(s)
    character(len=lp), intent(in) :: s
    print '(a,i0,3a)', 'pt ', len(s), ' [', s, ']'
  end subroutine pt
  subroutine setp(n, l)
    integer, intent(in) :: n, l
    np = n
    lp = l
  end subroutine setp
end module hidden_sizes
