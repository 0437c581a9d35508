! Results and dummies whose bounds and CHARACTER lengths call a PUBLIC, a
! PRIVATE and a USE-associated PURE function.
module mplwords
  use mplbase, only: twice, rep
  implicit none
  private :: hidden, twice
  public :: count_words, tags, squares, doubled, shout, widen, nested, rep
contains
  pure integer function count_words(s)
    character(len=*), intent(in) :: s
    integer :: i
    count_words = 0
    do i = 1, len(s)
      if (s(i:i) /= ' ') then
        if (i == 1) then
          count_words = count_words + 1
        else if (s(i-1:i-1) == ' ') then
          count_words = count_words + 1
        end if
      end if
    end do
  end function
  pure integer function hidden(n)
    integer, intent(in) :: n
    hidden = n + 1
  end function
  ! A length that calls a PUBLIC function with a CHARACTER dummy.
  function tags(s) result(r)
    character(len=*), intent(in) :: s
    character(len=count_words(s) * 2) :: r
    r = repeat('#', len(r))
  end function
  ! A bound that calls a PRIVATE function.
  function squares(n) result(r)
    integer, intent(in) :: n
    integer :: r(hidden(n))
    integer :: i
    r = (/ (i * i, i = 1, size(r)) /)
  end function
  ! A bound that calls a function the module has by USE.
  function doubled(n) result(r)
    integer, intent(in) :: n
    integer :: r(twice(n))
    r = n
  end function
  ! A length that calls a PRIVATE function.
  function shout(s) result(r)
    character(len=*), intent(in) :: s
    character(len=hidden(len(s))) :: r
    r = s // '!'
  end function
  ! A dummy's length that calls the used function of the PUBLIC one.
  subroutine widen(s, t)
    character(len=*), intent(in) :: s
    character(len=twice(count_words(s))), intent(out) :: t
    t = repeat('*', len(t))
  end subroutine
  ! Bounds from 1 + twice(hidden(n)) to the words of s.
  function nested(n, s) result(r)
    integer, intent(in) :: n
    character(len=*), intent(in) :: s
    integer :: r(twice(hidden(n)):twice(hidden(n)) + count_words(s))
    r = len(s)
  end function
end module mplwords
