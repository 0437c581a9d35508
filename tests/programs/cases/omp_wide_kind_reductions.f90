! REDUCTION of narrow and wide kinds, scalars and arrays, with every
! operator and intrinsic: INTEGER(1), (2), (8), LOGICAL(1), (8), REAL(8),
! COMPLEX and COMPLEX(8) products, '-' and the bit intrinsics.
program omp_wide_kind_reductions
  implicit none
  integer :: i, k
  integer(1) :: b1, bmax
  integer(2) :: h2, hand
  integer(8) :: a8(3), m8(2), x8(2)
  logical(1) :: l1(2)
  logical(8) :: l8, le(2), ln(2)
  real(8) :: r8(3), rmin(2)
  complex :: cm(2)
  complex(8) :: zp, zs
  real :: rsub
  integer :: ia(2), io(2)
  b1 = 0; bmax = -128; h2 = 0; hand = -1
  a8 = 0; m8 = -huge(1_8); x8 = 0
  l1 = .false.; l8 = .true.; le = .true.; ln = .false.
  r8 = 0; rmin = 1d300; cm = (1., 1.); zp = (1d0, 0d0); zs = 0; rsub = 100.
  ia = -1; io = 0
!$omp parallel do schedule(guided, 2) private(k) reduction(+:b1, h2, a8, r8, zs) &
!$omp reduction(max:bmax, m8) reduction(min:rmin) reduction(iand:hand, ia) &
!$omp reduction(ior:io) reduction(ieor:x8) reduction(.or.:l1) reduction(.and.:l8) &
!$omp reduction(.eqv.:le) reduction(.neqv.:ln) reduction(*:zp, cm) reduction(-:rsub)
  do i = 1, 12
    k = mod(i, 2) + 1
    b1 = b1 + int(i, 1)
    h2 = h2 + int(i * 100, 2)
    bmax = max(bmax, int(i * 10, 1))
    hand = iand(hand, int(not(i), 2))
    a8(mod(i, 3) + 1) = a8(mod(i, 3) + 1) + int(i, 8) * 5000000000_8
    m8(k) = max(m8(k), int(i, 8) * 7000000000_8)
    x8(k) = ieor(x8(k), int(i, 8) * 4294967296_8)
    l1(k) = l1(k) .or. (i == 11)
    l8 = l8 .and. (i > 0)
    le(k) = le(k) .eqv. (mod(i, 4) == 0)
    ln(k) = ln(k) .neqv. (mod(i, 5) == 0)
    r8(mod(i, 3) + 1) = r8(mod(i, 3) + 1) + 0.25d0 * i
    rmin(k) = min(rmin(k), 1d0 / i)
    zs = zs + cmplx(0.5d0 * i, -1d0 * i, kind=8)
    zp = zp * (0d0, 1d0)
    cm(k) = cm(k) * (1., 1.)
    rsub = rsub - i
    ia(k) = iand(ia(k), ior(i, 64))
    io(k) = ior(io(k), i)
  end do
  print '(a, 4i8)', 'narrow', b1, h2, bmax, hand
  print '(a, 3i16)', 'sum8', a8
  print '(a, 2i16)', 'max8', m8
  print '(a, 2i16)', 'ieor8', x8
  print '(a, 2l2, l2, 2l2, 2l2)', 'logical', l1, l8, le, ln
  print '(a, 3f9.3, 2f9.5)', 'real8', r8, rmin
  print '(a, 2f8.2, 2i4)', 'complex8', zs, nint(real(zp)), nint(aimag(zp))
  print '(a, 4f8.2)', 'complex', cm
  print '(a, f8.2, 4i5)', 'other', rsub, ia, io
end program omp_wide_kind_reductions
