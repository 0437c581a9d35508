! INTEGER(8) arithmetic where the upper word matters: loops crossing 2**32,
! division and MOD of negative values, shifts by run-time counts, MIN/MAX,
! reductions and locations, and conversions to and from REAL(8).
program ua_int8_edges
  implicit none
  integer(8) :: base, i, s, v(12), d, q, r
  integer :: k, sh, loc(1)
  real(8) :: x
  integer(8), allocatable :: w(:)

  read (*,*) base, sh
  s = 0_8
  k = 0
  do i = base - 3_8, base + 3_8
    s = s + i
    k = k + 1
  end do
  print '(a,i4,i22)', 'crossing 2**32 ', k, s
  k = 0
  do i = base + 3_8, base - 3_8, -2_8
    k = k + 1
  end do
  print '(a,i4)', 'downward trips ', k
  v = (/ (base * i - 7_8 * i * i, i = -5_8, 6_8) /)
  print '(3i22)', v
  print '(a,2i22)', 'max/min ', maxval(v), minval(v)
  print '(a,2i4)', 'maxloc/minloc ', maxloc(v), minloc(v)
  loc = maxloc(v, mask = v < 0_8)
  print '(a,i4)', 'masked maxloc ', loc
  print '(a,i22)', 'sum ', sum(v)
  print '(a,i22)', 'product of small ', product(v(5:7) / 1000000_8)
  ! division and MOD with every sign combination
  do k = 1, 4
    d = merge(7_8, -7_8, mod(k, 2) == 1)
    q = merge(base + 5_8, -(base + 5_8), k <= 2)
    r = mod(q, d)
    print '(4i16)', q, d, q / d, r
    print '(2i16)', modulo(q, d), q - (q / d) * d
  end do
  ! shifts by a run-time count
  print '(a,2i22)', 'ishft ', ishft(base, sh), ishft(base, -sh)
  print '(a,2i22)', 'ishft 1 ', ishft(1_8, 31 + sh), ishft(-1_8, -(31 + sh))
  print '(a,i22)', 'ishftc ', ishftc(base, sh)
  print '(a,3i22)', 'ibits/iand/ieor ', ibits(base, sh, 20), iand(base, 65535_8 * 65536_8), ieor(base, -1_8)
  print '(a,l2,l2)', 'btest ', btest(base, 32), btest(base, 31 + sh)
  ! conversions
  x = real(base, 8) * 3.0d0 + 0.75d0
  print '(a,f24.2)', 'to real ', x
  print '(a,3i22)', 'back ', int(x, 8), nint(x, 8), int(-x, 8)
  print '(a,2i22)', 'abs/sign ', abs(-base), sign(base, -1_8)
  print '(a,2i22)', 'min/max ', min(base, -base, 3_8), max(base, 2_8 * base, -base)
  print '(a,2l2)', 'compares ', base + 1_8 > base, -base < base - 2_8**33
  ! array of them from the input size
  allocate (w(sh + 5))
  w = (/ (2_8 ** (30 + k), k = 1, sh + 5) /)
  print '(a,i22)', 'powers sum ', sum(w)
  print '(a,i22)', 'dot ', dot_product(w(1:3), (/ 1_8, -1_8, 1_8 /))
  print '(a,i4)', 'count > 2**33 ', count(w > 2_8**33)
end program ua_int8_edges
