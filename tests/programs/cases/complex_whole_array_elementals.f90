! Elemental library functions of whole COMPLEX arrays (local, allocatable,
! dummy), as array-statement values and inside PACK's mask.
program complex_whole_array_elementals
  implicit none
  complex :: c(5)
  complex, allocatable :: d(:), z(:)
  real :: r(5)
  c = (/ (0.5,0.5), (2.0,1.0), (-3.0,0.0), (0.1,0.2), (1.0,1.0) /)
  allocate(d(count(abs(c) > 1.0)))
  d = pack(c, abs(c) > 1.0)
  print '(6F8.3)', d
  print '(I3)', size(pack(c, abs(c) < 1.0))
  r = abs(c)
  print '(5F8.3)', r
  allocate(z(5))
  z = sqrt(c)
  print '(10F8.3)', z
  z = exp(c) + log(c + (0.0,1.0))
  print '(10F8.3)', z
  print '(5F8.3)', abs(z) - abs(c)
  call scale(c)
  print '(10F8.3)', c
contains
  subroutine scale(x)
    complex, intent(inout) :: x(:)
    x = x * abs(x) + cos(x)
  end subroutine scale
end program complex_whole_array_elementals
