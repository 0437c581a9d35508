! Undefined-value checks (-Hu) of locals whose only references are
! intrinsic arguments (a scalar, an element): they start undefined, and a
! read as an argument draws 323; a defined one and an inquiry's argument
! are silent.
program checks_undefined_intrinsic_args
  implicit none
  call s(-3)
  call s(4)
contains
  subroutine s(m)
    integer, intent(in) :: m
    integer :: j, k, b(3)
    real :: x
    character(len=4) :: c
    j = m
    print *, abs(j), len(c), kind(x), digits(x)
    print *, max(k, 1) > 0, abs(b(2)) /= 0
  end subroutine s
end program checks_undefined_intrinsic_args
