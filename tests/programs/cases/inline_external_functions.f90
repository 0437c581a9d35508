! Under -x- a call of an external procedure defined earlier in the file is
! expanded from its body: functions in loops and from two callers, with a
! CHARACTER dummy, subroutines with array dummies and a COMMON block shared
! with the caller, one calling others, and one that prints. A RECURSIVE
! function keeps its calls (2456), and so does a COMPLEX function given a
! constant (its body reads the dummy's parts one by one, which no constant
! binds).
real function poly(x)
  implicit none
  real, intent(in) :: x
  poly = (2.0 * x - 3.0) * x + 0.5
end function poly

integer function vowels(s)
  implicit none
  character(len=*), intent(in) :: s
  integer :: i
  vowels = 0
  do i = 1, len(s)
    if (index('aeiou', s(i:i)) > 0) vowels = vowels + 1
  end do
end function vowels

recursive integer function fact(n) result(r)
  implicit none
  integer, intent(in) :: n
  if (n <= 1) then
    r = 1
  else
    r = n * fact(n - 1)
  end if
end function fact

subroutine tally(k)
  implicit none
  integer, intent(in) :: k
  integer :: total, calls
  common /counts/ total, calls
  total = total + k
  calls = calls + 1
end subroutine tally

subroutine report(k)
  implicit none
  integer, intent(in) :: k
  print '(a, i4)', 'report', k
end subroutine report

complex function twist(z)
  implicit none
  complex, intent(in) :: z
  twist = z * (0.0, 1.0)
end function twist

subroutine smooth(v, n)
  implicit none
  integer, intent(in) :: n
  real, intent(inout) :: v(n)
  real :: poly
  integer :: i
  do i = 1, n
    v(i) = poly(v(i)) * 0.5
  end do
  call tally(n)
end subroutine smooth

program inline_external_functions
  implicit none
  real :: x(5), s, poly
  integer :: i, vowels, fact, total, calls
  complex :: twist, z
  character(len=12) :: words(3)
  common /counts/ total, calls
  total = 0
  calls = 0
  x = (/ 1.0, 2.0, 3.0, 4.0, 5.0 /)
  s = 0.0
  do i = 1, 5
    s = s + poly(x(i))
    call tally(i)
  end do
  print '(a, f10.3)', 'poly sum', s
  words = (/ 'external    ', 'functions   ', 'xyz         ' /)
  do i = 1, 3
    print '(a, 1x, a, i3)', 'vowels', trim(words(i)), vowels(trim(words(i)))
  end do
  print '(a, i4)', 'sum', vowels('an external function') + vowels('xyz')
  print '(a, i8)', 'fact', fact(6)
  call report(calls)
  z = twist((1.0, 2.0))
  print '(2f6.1)', z
  call smooth(x, 5)
  print '(5f9.3)', x
  print '(a, 2i5)', 'counts', total, calls
end program inline_external_functions
