! MIN(-2, K6) becomes a conditional move whose destination holds -2; under
! register pressure that value went to its slot and was not loaded back.
subroutine sub(a, b, n, r, s)
  integer n, r, i, j, a(n)
  real b(n), s
  integer k0, k1, k2, k3, k4, k5, k6
  real x0, x1, x2
  k0 = mod(a(3) + 7, 50)
  k1 = mod(a(4) + 6, 50)
  k2 = mod(a(2) + 3, 50)
  k3 = mod(a(2) + 0, 50)
  k4 = mod(a(4) + 5, 50)
  k5 = mod(a(1) + 7, 50)
  k6 = mod(a(4) + 0, 50)
  x0 = b(2) + 3.25
  x1 = b(1) + 0.25
  x2 = b(2) + 0.25
  if (abs((5)) <= abs(k5)) then
    do i = 1, n - 1
      k1 = (merge(min(k2, k1), (k3 * (0)), (k5 > mod(k1, 2))) - (min((-2), k6) * (n - i)))
      if ((k2 - n) > k4) then
        x1 = abs((b(i) - min((-4.5), (1.5))))
        x0 = min(min(max(x0, x2), x0), min(real(k6), (x2 - real(k5))))
        if (abs(x0) > 1000.0) x0 = 1.0
        k4 = (a(j) - min(merge(k5, k4, (k2 >= (k1 * i))), a(i)))
      end if
    end do
  end if
  r = mod(k0 + k1 + k2 + k3 + k4 + k5 + k6, 100000)
  s = x0 + x1 + x2
end subroutine
program main
  integer a(8), r, t
  real b(8), s
  do t = 1, 3
    a = (/ (mod(t*7 + 3*ii, 11) - 3, ii = 1, 8) /)
    b = (/ (real(mod(t + ii, 5)) * 0.5, ii = 1, 8) /)
    call sub(a, b, 5 + t, r, s)
    print '(i8, f14.3, 8i5)', r, s, a
  end do
end program
