! Reductions refuse an ARRAY (MASK) of a type they do not take, and the
! arrays that fill or pad a result must have the array's type.
program reduction_argument_types
  implicit none
  integer :: k(3)
  real :: r(3)
  complex :: z(3)
  logical :: l(3)
  k = 1
  r = 1
  z = 0
  l = .true.
  print *, count(k)
  print *, any(r, dim=1)
  print *, all(z)
  print *, product(l)
  print *, maxval(z), minloc(l)
  print *, eoshift(k, 1, boundary=1.0)
  print *, pack(r, l, (/ 1, 2, 3 /))
  print *, count(l), product(z), maxval(r)
end program
