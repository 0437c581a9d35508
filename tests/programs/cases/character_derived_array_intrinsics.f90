! Array intrinsics of CHARACTER and derived-type arrays: RESHAPE, PACK,
! UNPACK, SPREAD, CSHIFT, EOSHIFT, TRANSPOSE, MERGE, and MAXLOC, MINLOC,
! MAXVAL and MINVAL of CHARACTER arrays (with DIM and MASK).
program chr_derived_array_intrinsics
  implicit none
  type pt
    integer :: x, y
  end type
  character(len=3) :: a(6), m(2,3), t(3,2), v(4), s(2,3)
  type(pt) :: p(4), q(2,2), r(4)
  logical :: mask(6)
  integer :: i
  a = (/ 'one', 'two', 'thr', 'fou', 'fiv', 'six' /)
  mask = (/ .true., .false., .true., .false., .true., .true. /)
  p = (/ (pt(i, 10*i), i = 1, 4) /)
  v = 'zzz'
  m = reshape(a, (/ 2, 3 /))
  print '(6(a,1x))', m
  t = transpose(m)
  print '(6(a,1x))', t
  print '(6(a,1x))', transpose(m), pack(a, mask)
  print '(6(a,1x))', unpack(a(1:4), mask(1:4), v)
  s = spread(a(1:2), 2, 3)
  print '(6(a,1x))', s
  print '(6(a,1x))', cshift(a, 2), cshift(m, 1, dim=2)
  print '(6(a,1x))', eoshift(a, -2, 'pad'), eoshift(a, 1)
  print '(6(a,1x))', merge(a, a(6:1:-1), mask), merge(a, 'xxx', mask)
  v = merge(a(1:4), v, mask(3:6))
  print '(6(a,1x))', v, merge(a // '', a(6:1:-1), a > 'p')
  print '(2i3)', maxloc(a), minloc(a), minloc(a, mask=mask)
  print '(3i3)', maxloc(m, dim=2), minloc(m, dim=1)
  print '(a,1x,a,1x,a)', maxval(a), minval(a), maxval(a(2:5))
  print '(3(a,1x))', maxval(m, dim=2), minval(m, dim=1)
  print '(a)', maxval(a, mask=.not. mask) // minval(m)
  print '(i4)', ichar(minval(a(1:0))), ichar(maxval(a(1:0)))
  q = reshape(p, (/ 2, 2 /))
  print '(8i4)', q
  r = cshift(p, -1)
  print '(8i4)', r, transpose(q)
  print '(8i4)', pack(p, (/ .true., .false., .false., .true. /)), spread(p(1), 1, 2)
  print '(8i4)', merge(p, p(4:1:-1), mask(1:4)), merge(p, pt(0, 0), mask(1:4))
  print '(8i4)', eoshift(p, 1, pt(-1, -1))
end program
