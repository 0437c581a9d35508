! Scalar assignments under the subscript check alone whose sides call
! functions of array elements: the elements are addressed ahead of the
! assignment and still passed from their storage (the callee may define
! them).
module sfa_functions
contains
  integer function bump(k)
    integer :: k
    k = k + 100
    bump = k * 2
  end function
  real function half(x)
    real, intent(in) :: x
    half = x / 2.0
  end function
  complex function cz(z)
    complex :: z
    z = z * (0.0, 1.0)
    cz = z + (1.0, 0.0)
  end function
end module
program subscripts_function_args
  use sfa_functions
  implicit none
  integer :: a(5), b(5), i, j, k
  real :: r(4), x
  complex :: zc(3), w
  logical :: lg(3)
  integer :: sf, n
  sf(n) = n * 3
  b = (/ 1, 2, 3, 4, 5 /)
  a = 0
  i = 2; j = 4
  a(i) = bump(b(j))
  a(1) = abs(b(i) - 10) + max(b(1), b(j), b(i+1))
  a(3) = mod(b(5), b(i)) + bump(b(3)) + sf(b(2))
  r = (/ 0.5, 1.5, 2.5, 3.5 /)
  x = half(r(j)) + sqrt(r(i)) + real(b(3)) + sign(r(1), -r(2))
  r(b(2)) = half(half(r(1))) + int(r(3)) + nint(r(j)) + kind(b(1)) + bit_size(b(1))
  zc = (/ (1.0, 2.0), (3.0, 4.0), (5.0, 6.0) /)
  w = cz(zc(2))
  lg = .false.
  lg(2) = btest(b(j), 2) .and. b(i) < b(j)
  a(5) = iand(b(j), b(5)) + ishft(b(i), b(1)) + huge(b(1)) / 1000000000 + merge(b(1), b(2), lg(2))
  k = a(i) + a(b(1))
  print '(5i6)', a, b
  print '(4f8.3, f8.3)', r, x
  print '(8f7.2, 3l2, i6)', zc, w, lg, k
end program
