! -Ha compares the size of an explicit-shape dummy with that of an OPTIONAL
! assumed-shape dummy passed on to it (through its contiguous copy) when it
! is present; an absent one is not compared. An assumed-size dummy is
! never short.
module optional_takers
contains
  subroutine ten(y)
    real, optional :: y(10)
    if (present(y)) then
      print '(a,f6.1)', 'ten', y(1)
    else
      print '(a)', 'ten absent'
    end if
  end subroutine ten
  subroutine rest(y)
    real, optional :: y(*)
    print '(a,l2)', 'rest', present(y)
  end subroutine rest
end module optional_takers
module optional_passers
  use optional_takers
contains
  subroutine pass_maybe(x)
    real, optional :: x(:)
    call ten(x)
    call rest(x)
  end subroutine pass_maybe
end module optional_passers
program checks_optional_shape_passed_on
  use optional_passers
  implicit none
  real :: a(12)
  integer :: i
  a = (/ (real(i), i = 1, 12) /)
  call pass_maybe()
  call pass_maybe(a(3:12))
  call pass_maybe(a(1:12:2))
  call pass_maybe(a(3:11))
end program checks_optional_shape_passed_on
