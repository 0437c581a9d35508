! NEAREST whose S is of another kind than X: the direction is S's sign.
program nearest_s_other_kind
  implicit none
  real(8) :: a8, v8(2)
  real(16) :: a16
  real(4) :: a4
  a8 = 1.0d0; a16 = 1.0_16; a4 = 1.0
  print '(2es25.16)', nearest(a8, -1.0), nearest(a8, 1.0)
  print '(2es25.16)', nearest(a8, -1.0_16), nearest(a8, 1.0_16)
  print '(2es44.34)', nearest(a16, -1.0), nearest(a16, 1.0)
  print '(2es44.34)', nearest(a16, -1.0d0), nearest(a16, 1.0d0)
  print '(2es16.8)', nearest(a4, -1.0d0), nearest(a4, 1.0_16)
  v8 = (/ 2.0d0, -3.0d0 /)
  v8 = nearest(v8, -0.5)
  print '(2es25.16)', v8
end program
