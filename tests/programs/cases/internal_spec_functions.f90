! A function contained in a host is no specification function: bounds and
! lengths that reference one are refused; module PURE functions are not.
module triples
contains
  pure integer function thrice(k)
    integer, intent(in) :: k
    thrice = 3 * k
  end function
end module
program internal_spec_functions
  use triples
  call show('abc')
  call outer(2)
contains
  subroutine show(s)
    character(len=*), intent(in) :: s
    integer :: buf(twice(len(s)) + 1, 2)
    integer :: fine(thrice(len(s)))
    buf = 1
    fine = 1
    print *, size(buf), size(fine)
  end subroutine
  pure integer function twice(n)
    integer, intent(in) :: n
    twice = 2 * n
  end function
end program
subroutine outer(n)
  integer, intent(in) :: n
  call inner('abc')
contains
  subroutine inner(s)
    character(len=*), intent(in) :: s
    character(len=half(len(s) + n)) :: t
    t = s
    print *, len(t)
  end subroutine
  pure integer function half(k)
    integer, intent(in) :: k
    half = k / 2
  end function
end subroutine
