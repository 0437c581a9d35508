program um_op_precedence
  use um_ops
  implicit none
  integer :: a, b, c, v(4)
  real :: x
  a = 2; b = 3; c = 4
  ! binary defined operators bind loosest, unary ones tightest
  print '(a,i0)', 'a .plus. b*c      = ', a .plus. b*c
  print '(a,i0)', '.twice. a + b     = ', .twice. a + b
  print '(a,i0)', '.twice. (a + b)   = ', .twice. (a + b)
  print '(a,i0)', 'a*b .plus. c**2   = ', a*b .plus. c**2
  print '(a,i0)', 'chain left to right = ', a .plus. b .plus. c .plus. 10
  print '(a,f6.2)', 'reals             = ', 1.5 .plus. 2.25
  print '(a,i0)', 'counter           = ', counter
  call reset_counter
  v = (/ 1, 2, 3, 4 /)
  print '(a,4i4)', '.twice. v        = ', .twice. v
  print '(a,4i4)', '.twice. v(4:1:-1) = ', .twice. v(4:1:-1)
  print '(a,a,a)', '[', 'ab' * 3, ']'
  print '(a,a,a)', '[', 'xyz' * 0, ']'
  print '(a,i0)', '12 // 345 = ', 12 // 345
  print '(a,a)', 'cat = ', trim('run' // 7)
  print '(a,a)', 'both = ', trim(('k' // (1 // 2)) // 3)
  x = 2.5
  print '(a,l2)', 'between ', x .between. (/ 1.0, 3.0 /)
  print '(a,l2)', 'not between ', .not. (x .between. (/ 3.0, 4.0 /))
  print '(a,l2)', 'combined ', (x .between. (/ 0.0, 5.0 /)) .and. a < b
  print '(a,i0)', 'counter after reset = ', counter
end program um_op_precedence
