! Lengths and bounds by ICHAR and IACHAR of CHARACTER dummies.
module char_codes
  implicit none
contains
  function span(c) result(r)
    character, intent(in) :: c
    character(len=ichar(c) - ichar('a') + 1) :: r
    r = repeat('x', len(r))
  end function span

  function digits_of(k) result(r)
    character, intent(in) :: k
    character(len=max(0, iachar(k) - 48)) :: r
    integer :: i
    do i = 1, len(r)
      r(i:i) = achar(48 + i)
    end do
  end function digits_of

  function places(c, k) result(r)
    character, intent(in) :: c, k
    integer :: r(ichar(c) - 96 : iachar(k) - 96)
    integer :: i
    r = (/ (10 * i, i = lbound(r, 1), ubound(r, 1)) /)
  end function places

  subroutine show(k, w)
    character, intent(in) :: k
    character(len=iachar(k) - 48), intent(in) :: w
    print '(i0,1x,"[",a,"]")', len(w), w
  end subroutine show
end module char_codes
