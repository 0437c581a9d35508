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
  ! Constant and expression actuals: their first n characters.
  print '(3i3, 1x, 4a)', len(trimmed('ab  cdef', 4)), len(trimmed('ab  cdef', 6)), &
    len(trimmed(words(1:2) // '  cdef', 4)), '[', trimmed('ab  cdef', 4), '] ', trimmed('ab  cdef', 6) // '|'
  print '(4i3)', len(searched('  a x  zzzz', 5)), len(searched('  ab   xzzz', 5)), &
    len(searched('zaa a z  zz', 4)), len(searched(words, 4))
contains
  function searched(c, n) result(r)
    integer, intent(in) :: n
    character(len=n + 1), intent(in) :: c
    character(len=index(c, 'x') + len_trim(adjustl(c)) + scan(c, 'z', .true.) + verify(c, 'a ', .true.)) :: r
    r = c
  end function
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
