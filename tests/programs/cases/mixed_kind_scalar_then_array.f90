! Elemental intrinsics of mixed kinds whose first argument is a scalar of
! the narrower kind and whose later argument is an array: the scalar is
! converted inside the array statement's loop (the conversion made before
! the array argument was lowered stopped the optimizer with an internal
! error).
program mixed_kind_scalar_then_array
  implicit none
  integer(2) :: i2
  integer :: ia(3)
  real :: r4
  double precision :: da(3)
  i2 = 5
  ia = (/ 3, 4, 7 /)
  r4 = 1.0
  da = (/ 2d0, 0.75d0, 4d0 /)
  print '(3I4)', mod(i2, ia)
  print '(3I4)', modulo(i2, ia)
  print '(3I4)', sign(i2, -ia)
  print '(3I4)', dim(i2, ia)
  print '(3I4)', iand(i2, ia)
  print '(3I4)', ior(i2, ia)
  print '(3F8.4)', mod(r4, da)
  print '(3F8.4)', modulo(r4, da)
  print '(3F8.4)', dim(r4, da)
  print '(3F8.4)', atan2(r4, da)
  print '(3F8.4)', sign(r4, -da)
end program mixed_kind_scalar_then_array
