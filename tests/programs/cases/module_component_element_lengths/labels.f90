! CHARACTER results and dummies whose length is an element of an INTEGER
! array component of a derived-type dummy.
module labels
  implicit none
  type widths
    integer :: w(3) = (/ 2, 4, 6 /)
  end type
  type frame
    type(widths) :: inner
  end type
contains
  function label(f, k) result(r)
    type(widths), intent(in) :: f
    integer, intent(in) :: k
    character(len=f%w(k) + 1) :: r
    r = repeat('x', len(r))
  end function
  function framed(f) result(r)
    type(frame), intent(in) :: f
    character(len=f%inner%w(3)) :: r
    r = 'framed'
  end function
  subroutine fill(f, s)
    type(widths), intent(in) :: f
    character(len=f%w(2)) :: s
    s = 'abcdefgh'
  end subroutine
end module
