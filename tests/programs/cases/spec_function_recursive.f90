! A specification function may not be RECURSIVE (2009): a module's
! RECURSIVE PURE function reached by USE, in a bound and a length, and one
! an interface body declares; a PURE one that is not RECURSIVE is taken.
module spec_recursive_m
contains
  recursive pure integer function fact(n) result(r)
    integer, intent(in) :: n
    if (n <= 1) then
      r = 1
    else
      r = n * fact(n - 1)
    end if
  end function
  pure integer function twice(n)
    integer, intent(in) :: n
    twice = 2 * n
  end function
end module
program spec_function_recursive
  use spec_recursive_m
  call s(3)
contains
  subroutine s(n)
    integer :: n
    integer :: buf(fact(n)), ok(twice(n))
    character(len=fact(n)) :: c
    print *, size(buf), size(ok), len(c)
  end subroutine
end program
subroutine x(n)
  integer, intent(in) :: n
  interface
    recursive pure integer function rp(k)
      integer, intent(in) :: k
    end function
  end interface
  real :: a(rp(n) + 1)
  print *, size(a)
end subroutine
