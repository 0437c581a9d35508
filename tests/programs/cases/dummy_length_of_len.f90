! Dummies whose lengths are LEN of a dummy of a length from the dummies.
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
  implicit none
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
