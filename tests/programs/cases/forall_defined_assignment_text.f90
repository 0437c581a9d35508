! A defined assignment in FORALL whose CHARACTER right side, of a length
! known only at run time (a substring of run-time bounds), reads the
! variable: every index value's value, of its own length, is taken before
! any call.
module kept_texts
  type text
    character(len=8) :: s = ''
    integer :: n = -1
  end type text
  interface assignment(=)
    module procedure set_text
  end interface
contains
  pure subroutine set_text(x, c)
    type(text), intent(inout) :: x
    character(len=*), intent(in) :: c
    x%s = c
    x%n = len(c)
  end subroutine set_text
  pure integer function back(i)
    integer, intent(in) :: i
    back = 5 - i
  end function back
  subroutine show(a)
    type(text), intent(in) :: a(:)
    integer :: i
    write (*, '(4(a,"/",i0,1x))') (trim(a(i)%s), a(i)%n, i = 1, size(a))
  end subroutine show
  subroutine fill(a)
    type(text), intent(inout) :: a(:)
    integer :: i
    forall (i = 1:size(a)) a(i)%s = repeat(achar(iachar('a') + i - 1), i + 1)
  end subroutine fill
  subroutine run(k)
    integer, intent(in) :: k
    type(text) :: a(4)
    integer :: i
    call fill(a)
    forall (i = 1:4) a(i) = a(5 - i)%s(1:k)
    call show(a)
    call fill(a)
    forall (i = 1:4) a(i) = a(5 - i)%s(1:i - 1)
    call show(a)
    call fill(a)
    forall (i = 1:4, i /= 2) a(i) = a(5 - i)%s(i:k + 1)
    call show(a)
    call fill(a)
    forall (i = 1:4) a(i) = a(back(i))%s(1:len_trim(a(i)%s) - k + 1)
    call show(a)
  end subroutine run
end module kept_texts
program p
  use kept_texts
  call run(2)
end program p
