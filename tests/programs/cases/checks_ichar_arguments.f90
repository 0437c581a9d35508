! Undefined-value checks (-Hu) of the character ICHAR and IACHAR read:
! one still holding the fill is reported (0323) like any other read; a
! defined variable, substring, component, dummy or constant is silent.
program checks_ichar_arguments
  implicit none
  type named
    character(len=3) :: tag
  end type
  character(len=4) :: c, v(2)
  character(len=1) :: w(2)
  type(named) :: n
  integer :: k
  c(3:3) = 'A'
  w = (/ 'a', 'c' /)
  v = 'ef'
  n%tag = 'xyz'
  k = 3
  print *, ichar(c(3:3)), iachar(c(k:k)), ichar(n%tag(2:2)), iachar(w(2)), ichar('0')
  print *, iachar(v(1)(2:2)), ichar(w), code_of('q')
  print *, ichar(c(4:4))
contains
  integer function code_of(s)
    character(len=*), intent(in) :: s
    code_of = iachar(s)
  end function code_of
end program checks_ichar_arguments
