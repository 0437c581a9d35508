module edge_bits
  implicit none
  integer, parameter :: k1 = 1, k2 = 2, k8 = 8
contains
  elemental integer(k1) function rot1(b, n)
    integer(k1), intent(in) :: b
    integer, intent(in) :: n
    rot1 = ishftc(b, n, 5)
  end function rot1
end module edge_bits
program bit_shifts_lower_bounds
  use edge_bits
  implicit none
  integer(k1) :: b(6), c
  integer(k2) :: h, hs(3)
  integer(k8) :: q, qs(2)
  integer :: i, n, sh(4)
  character(len=3) :: s3(4)
  character(len=12) :: s12
  real(8) :: a(-2:3, 0:2), t(4,3)
  integer :: m(3,4)
  b = (/ (int(17*i - 40, k1), i = 1, 6) /)
  print '(6i5)', rot1(b, 2)
  print '(6i5)', rot1(b, -3)
  print '(6i5)', ishftc(b, 3)
  print '(6i5)', ishft(b, -2)
  print '(6i5)', ibits(b, 2, 5)
  c = 0
  call mvbits(b(3), 1, 4, c, 3)
  print '(i5,1x,b8.8)', c, c
  h = -12345_k2
  hs = (/ ishftc(h, 4, 12), ishftc(h, -1), ibits(h, 8, 8) /)
  print '(3i8)', hs
  print '(3z5.4)', hs
  q = -2_k8 ** 40 + 12345_k8
  qs = (/ ibits(q, 40, 24), ishftc(q, 33, 48) /)
  print '(2i22)', qs
  call mvbits(q, 40, 20, q, 2)
  print '(z16.16)', q
  ! transfer to character of different sizes
  s12 = transfer((/ 1145258561, 1212630597, 1280002633 /), s12)
  print '(a)', s12
  s3 = transfer(s12, s3)
  print '(4(a,"|"))', s3
  print '(4i12)', transfer('ABCDEFGHIJKLMNOP', 1, 4)
  print '(i0)', size(transfer(s12, (/ 0_k2 /)))
  ! shifts with array shift amounts and lower bounds
  m = reshape((/ (i, i = 1, 12) /), (/ 3, 4 /))
  sh = (/ 1, -1, 2, 0 /)
  print '(4i4)', cshift(m, sh, 1)
  print '(4i4)', eoshift(m, (/ 1, 2, -1 /), (/ 90, 91, 92 /), 2)
  do i = 0, 2
     a(:, i) = (/ (dble(n + 10 * i), n = -2, 3) /)
  end do
  print '(6f6.1)', sum(a, dim=2)
  print '(3f6.1)', sum(a, dim=1, mask=a > 5d0)
  print '(2i4)', maxloc(a), lbound(a)
  print '(2i4)', minloc(a, mask=a > 12d0)
  t = a(-1:2, :)
  print '(4f6.1)', eoshift(t, -1, dim=2)
  n = 2
  print '(4f6.1)', sum(cshift(t, 1, dim=n), dim=n)
end program bit_shifts_lower_bounds
