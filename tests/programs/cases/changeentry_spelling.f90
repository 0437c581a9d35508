! CHANGEENTRY on both sides of a call: under the suite driver the
! procedures are linked by their names as written, elsewhere by the folded
! names; either way definition and call agree.
subroutine MixedCase(x)
  changeentry MixedCase
  integer :: x
  x = x + 1
end subroutine

integer function Twice(i)
  changeentry Twice
  integer :: i
  Twice = 2 * i
end function

program p
  changeentry MixedCase, Twice
  integer :: k, twice
  k = 1
  call mixedcase(k)
  print *, k, twice(k)
end program
