program um_intrinsic_extend
  use um_interval
  implicit none
  type(ival) :: a, b, v(3), w(3)
  real :: x
  integer :: k
  a = ival(4.0, 9.0)
  b = ival(-3.0, 2.0)
  ! the intrinsic forms still work beside the extensions
  x = sqrt(16.0)
  k = abs(-7)
  print '(f6.2,i4,f6.2,i4)', x, k, max(1.5, 2.5, 0.5), max(3, 8)
  print '(a,2f7.2)', 'sqrt a  ', sqrt(a)
  print '(a,2f7.2)', 'abs b   ', abs(b)
  print '(a,2f7.2)', 'abs -b  ', abs(ival(-5.0, -1.0))
  print '(a,2f7.2)', 'max ab  ', max(a, b)
  print '(a,2f7.2)', 'max abc ', max(a, b, ival(5.0, 5.5))
  print '(a,2f7.2)', 'a*b     ', a * b
  print '(a,2f7.2)', 'a+b+1   ', a + b + 1.0
  print '(a,f7.2)', 'width   ', width(a * b)
  v = (/ a, b, ival(1.0, 1.0) /)
  w = abs(v) + v
  print '(a,6f7.2)', 'elemental', w
  w = sqrt(abs(v))
  print '(a,6f7.2)', 'sqrt abs ', w
  print '(a,3f7.2)', 'widths   ', width(v)
  print '(a,3f7.2)', 'sqrt real', sqrt((/ 1.0, 4.0, 9.0 /))
  print '(a,i3)', 'size_of ', size_of(v(1:3:2))
  print '(a,i3)', 'size    ', size(v)
end program um_intrinsic_extend
