! Undefined-value checks (-Hu): locals start as the undefined byte 8B at
! entry; reading a scalar that still holds it is reported once until it is
! filled again, and a substring or element is reported per reference.
program checks_undefined
  implicit none
  integer :: k, m
  character(len=10) :: c, whole
  character(len=4) :: part
  k = -1953789045
  m = k + 1
  c(5:5) = 'x'
  whole = c
  part = c(1:4)
  part = c(5:8)
  print *, m, whole(5:5)
  call twice
  call twice
end program checks_undefined

subroutine twice
  implicit none
  real :: x, z
  real :: kept = 3.0
  z = x + 1.0
  z = x + 2.0
  x = kept
  z = x + 1.0
  print *, 'twice', z
end subroutine twice
