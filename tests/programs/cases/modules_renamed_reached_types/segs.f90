module m_seg
  use m_base, only: vec, show, operator(.dot.), assignment(=), counter, zero_vec, sizes
  implicit none
  private
  public :: seg, show, vec, operator(.dot.), assignment(=), length, counter, zero_vec, sizes, whoami
  type seg
    type(vec) :: a, b
  end type seg
  interface show
    module procedure show_seg
  end interface
  interface length
    module procedure seg_len
  end interface
contains
  subroutine show_seg(s)
    type(seg), intent(in) :: s
    print '(a)', 'seg:'
    call show(s%a); call show(s%b)
  end subroutine
  real function seg_len(s)
    type(seg), intent(in) :: s
    type(vec) :: d
    d%x = s%b%x - s%a%x; d%y = s%b%y - s%a%y
    seg_len = sqrt(d .dot. d)
  end function
  subroutine whoami()
    print '(a)', 'm_seg whoami'
  end subroutine
end module m_seg
