! Dummies and results whose lengths are LEN or LEN_TRIM of a dummy of a
! length from the dummies: the dummy's length, not its actual argument's.
module heads
  implicit none
contains
  function head(c, n) result(r)
    integer, intent(in) :: n
    character(len=n), intent(in) :: c
    character(len=len(c)) :: r
    r = c
  end function
  function trimmed(c, n) result(r)
    integer, intent(in) :: n
    character(len=n), intent(in) :: c
    character(len=len_trim(c)) :: r
    r = c
  end function
end module

subroutine show(d, c, n)
  implicit none
  integer, intent(in) :: n
  character(len=n), intent(in) :: c
  character(len=len(c)), intent(in) :: d
  character(len=len(c) + 2) :: t
  t = '<' // d // '>'
  print '(2i3, 1x, 4a)', len(c), len(d), '[', c, '] ', t
end subroutine

program dummy_length_of_len
  use heads
  implicit none
  character(len=8) :: words
  interface
    subroutine show(d, c, n)
      integer, intent(in) :: n
      character(len=n), intent(in) :: c
      character(len=len(c)), intent(in) :: d
    end subroutine
  end interface
  call show('abcdefgh', 'hello world', 4)
  call inner('xyz', 3)
  call show('q', 'r', 0)
  words = 'ab  cdef'
  print '(2i3, 1x, 4a)', len(head('hello world', 4)), len(trimmed(words, 4)), &
    '[', head('hello world', 4), '] ', trimmed(words, 4) // '|'
contains
  subroutine inner(c, n)
    integer, intent(in) :: n
    character(len=n), intent(in) :: c
    call both(c, 'ABCDEF')
  end subroutine
  subroutine both(c, d)
    character(len=*), intent(in) :: c
    character(len=len(c) * 2), intent(in) :: d
    print '(2i3, 1x, 2a)', len(c), len(d), c, d
  end subroutine
end program
