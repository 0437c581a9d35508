! An absent OPTIONAL array dummy passed on to OPTIONAL dummies of user
! ELEMENTAL procedures beside a present array: each element goes absent.
module eabsm
contains
  elemental integer function f(a, b)
    integer, intent(in) :: a
    integer, intent(in), optional :: b
    if (present(b)) then
      f = a * b
    else
      f = -a
    end if
  end function
  elemental subroutine s(a, b)
    integer, intent(inout) :: a
    integer, intent(in), optional :: b
    if (present(b)) then
      a = a + b
    else
      a = 0
    end if
  end subroutine
  subroutine wrap(v, w)
    integer :: v(:)
    integer, optional :: w(:)
    print *, f(v, w)
    call s(v, w)
    print *, v
  end subroutine
end module
program elemental_absent_optional
  use eabsm
  integer :: v(3) = (/ 1, 2, 3 /)
  print *, f(v), f(v, 2), f(v, v)
  call wrap(v, (/ 10, 20, 30 /))
  call wrap(v)
end program elemental_absent_optional
