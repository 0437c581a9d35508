! SIGN with a dummy second argument in functions without I/O: REAL(8),
! REAL(4), INTEGER and INTEGER(2), both signs and zero.
double precision function sd(y)
  double precision :: y
  sd = sign(2.0d0, y)
end function sd

real function sr(y)
  real :: y
  sr = sign(3.0, y)
end function sr

integer function si(k)
  integer :: k
  si = sign(5, k)
end function si

integer(2) function sh(k)
  integer(2) :: k
  sh = sign(7_2, k)
end function sh

integer function mx(a, b)
  integer :: a, b
  mx = max(a, b) - min(a, b)
end function mx

program sign_dummies
  implicit none
  double precision :: sd
  real :: sr
  integer :: si, mx
  integer(2) :: sh
  write (*, '(3f6.1)') sd(-0.5d0), sd(0.5d0), sd(0.0d0)
  write (*, '(3f6.1)') sr(-0.5), sr(0.5), sr(0.0)
  write (*, '(3i4)') si(-3), si(3), si(0)
  write (*, '(3i4)') sh(-3_2), sh(3_2), sh(0_2)
  write (*, '(2i4)') mx(3, 10), mx(10, -2)
end program sign_dummies
