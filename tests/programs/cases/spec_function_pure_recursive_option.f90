! Every procedure made recursive by the option still lets a PURE function
! size a bound.
module m5
contains
  pure integer function twice(n)
    integer, intent(in) :: n
    twice = 2 * n
  end function
end module
program p
  use m5
  call s(3)
contains
  subroutine s(n)
    integer :: n
    integer :: ok(twice(n))
    print *, size(ok)
  end subroutine
end program
