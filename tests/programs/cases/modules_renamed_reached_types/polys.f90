module m_poly
  use m_seg, only: seg, vec, show, operator(.dot.), assignment(=), length, sizes, counter, whoami
  implicit none
  private
  public :: poly, show, seg, vec, length, operator(.dot.), assignment(=), sizes, counter, whoami, total
  type poly
    integer :: n = 0
    type(seg) :: s(4)
  end type poly
  interface show
    module procedure show_poly
  end interface
  interface length
    module procedure poly_len
  end interface
  interface operator(+)
    module procedure add_seg
  end interface
  public :: operator(+)
contains
  subroutine show_poly(p)
    type(poly), intent(in) :: p
    integer :: i
    print '(a,i0)', 'poly n=', p%n
    do i = 1, p%n
      call show(p%s(i))
    end do
  end subroutine
  real function poly_len(p)
    type(poly), intent(in) :: p
    integer :: i
    poly_len = 0
    do i = 1, p%n
      poly_len = poly_len + length(p%s(i))
    end do
  end function
  function add_seg(p, s) result(q)
    type(poly), intent(in) :: p
    type(seg), intent(in) :: s
    type(poly) :: q
    q = p
    q%n = q%n + 1
    q%s(q%n) = s
  end function
  subroutine total()
    print '(a,i0)', 'counter in m_poly ', counter
  end subroutine
end module m_poly
