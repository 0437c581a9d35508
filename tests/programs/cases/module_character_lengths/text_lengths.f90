! Module functions whose CHARACTER result length is an expression of the
! dummies, used through USE: the module file holds the length expression
! and the caller evaluates it from the actual arguments.
module text_lengths
  implicit none
  integer, parameter :: margin = 2
contains
  function up(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: r
    integer :: i
    r = s
    do i = 1, len(s)
      if (s(i:i) >= 'a' .and. s(i:i) <= 'z') r(i:i) = achar(iachar(s(i:i)) - 32)
    end do
  end function up
  function tag(s, k) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: k
    character(len=len(s)+k) :: r
    r = s // repeat('#', k)
  end function tag
  function trimmed(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len_trim(s)) :: r
    r = s
  end function trimmed
  function dashes(n) result(r)
    integer, intent(in) :: n
    character(len=n) :: r
    r = repeat('-', n)
  end function dashes
  function framed(s) result(r)
    character(len=*), intent(in) :: s
    character(len=(len(s) + margin) * 2 - margin) :: r
    r = '<' // s // '>'
  end function framed
end module text_lengths
