program bigmain
  use bign
  implicit none
  type(bn) :: a, b, c, v(4), f
  integer :: i
  a = '123456789012345678901234567890'
  b = -987654321
  c = a * b
  print '(A)', trim(str(c))
  print '(A)', trim(str(a + b)), trim(str(b - a)), trim(str(-a + a))
  v = (/ 1, -2, 3, -4 /)
  v = v * v + v
  print '(4(A, 1X))', (trim(str(v(i))), i = 1, 4)
  print *, lt(v, v(3)), v(1) < v(2)
  f = 1
  do i = 1, 30
    f = f * v(1) + f
  end do
  print '(A)', '3**30 = ' // trim(str(f))
  c = a .pow. 3
  print '(A)', trim(str(c))
  a = '2'
  print '(A)', '2**100 = ' // trim(str(a .pow. 100))
  b = '-1000'
  print '(A)', trim(str(b * b * b)), trim(str(b + b))
end program bigmain
