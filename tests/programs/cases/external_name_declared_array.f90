! A name declared EXTERNAL is a procedure name: a later declaration that
! gives it an array specification is 1719.
subroutine first(y)
  external y
  real :: y(10)
  call y(1)
end subroutine first

subroutine second()
  external w
  integer :: w(3)
  print *, w(2)
end subroutine second
