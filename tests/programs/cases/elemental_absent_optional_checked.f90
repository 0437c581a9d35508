! Under the run-time checks, absent OPTIONAL scalars passed on to
! OPTIONAL dummies of elemental references over arrays are not taken
! for references of an absent argument.
module m13
  implicit none
contains
  elemental integer function f(x, tag)
    integer, intent(in) :: x
    character(len=*), intent(in), optional :: tag
    f = x
    if (present(tag)) f = x + len_trim(tag)
  end function
  subroutine s(x, tag)
    integer, intent(in) :: x(:)
    character(len=*), intent(in), optional :: tag
    print '(3i4)', f(x, tag)
  end subroutine
  subroutine sr(x, by)
    real, intent(in) :: x(:)
    real, intent(in), optional :: by
    real :: y(size(x))
    y = scaled(x, by)
    print '(3f6.1)', y
  end subroutine
  elemental real function scaled(x, by)
    real, intent(in) :: x
    real, intent(in), optional :: by
    scaled = x
    if (present(by)) scaled = x * by
  end function
  subroutine s4(x, tag)
    integer, intent(in) :: x(:)
    character(len=4), intent(in), optional :: tag
    print '(3i4)', f(x, tag)
  end subroutine
end module
program r13
  use m13
  call s((/ 1, 2, 3 /))
  call s((/ 1, 2, 3 /), 'abc')
  call s4((/ 1, 2, 3 /))
  call s4((/ 1, 2, 3 /), 'ab  ')
  call sr((/ 1.0, 2.0, 3.0 /))
  call sr((/ 1.0, 2.0, 3.0 /), 2.0)
end program
