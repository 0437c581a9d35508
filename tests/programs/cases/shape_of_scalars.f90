! SHAPE of a scalar is an INTEGER array of no elements.
program shape_of_scalars
  integer :: k, n(3), z(0)
  real :: x
  character(len=3) :: c
  x = 2.0
  k = 4
  c = 'abc'
  print '(a,3i3)', 'scalar:', shape(1.0)
  print '(i2)', size(shape(x))
  print '(i2)', size(shape(k + 1))
  print '(i2)', size(shape(c))
  n = 7
  print '(3i3)', shape(n), size(shape(n(2)))
  z = shape(x)
  print '(i2)', size(z)
  print '(a)', 'end'
end program
