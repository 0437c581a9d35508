! A concatenation of run-time lengths whose sum passes 2**32 (four pieces
! of 2**30) stops with 912 instead of copying past storage of the wrapped
! length.
program concat_length_wrap
  implicit none
  call pieces(3)
  call pieces(2**30)
contains
  subroutine pieces(n)
    integer, intent(in) :: n
    character(len=n) :: a
    a(1:3) = 'xxx'
    call show(a // a // a // a)
  end subroutine pieces
  subroutine show(s)
    character(len=*), intent(in) :: s
    print *, len(s), s(1:3)
  end subroutine show
end program concat_length_wrap
