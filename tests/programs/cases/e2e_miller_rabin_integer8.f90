module ntheory_m
  implicit none
  integer, parameter :: i8 = selected_int_kind(18)
contains
  function mulmod(a, b, m) result(r)
    integer(i8), intent(in) :: a, b, m
    integer(i8) :: r, x, y
    r = 0; x = modulo(a, m); y = b
    do while (y > 0)
      if (btest(y, 0)) r = modulo(r + x, m)
      x = modulo(2_i8*x, m)
      y = ishft(y, -1)
    end do
  end function mulmod
  function powmod(b, e, m) result(r)
    integer(i8), intent(in) :: b, e, m
    integer(i8) :: r, base, ex
    r = 1; base = modulo(b, m); ex = e
    do while (ex > 0)
      if (iand(ex, 1_i8) == 1_i8) r = mulmod(r, base, m)
      base = mulmod(base, base, m)
      ex = ex/2
    end do
  end function powmod
  logical function is_prime(n)
    integer(i8), intent(in) :: n
    integer(i8) :: d, s, a(7), x
    integer :: i, j
    logical :: comp
    a = (/ 2_i8, 3_i8, 5_i8, 7_i8, 11_i8, 13_i8, 17_i8 /)
    is_prime = .false.
    if (n < 2) return
    do i = 1, 7
      if (n == a(i)) then
        is_prime = .true.; return
      end if
      if (mod(n, a(i)) == 0) return
    end do
    d = n - 1; s = 0
    do while (mod(d, 2_i8) == 0)
      d = d/2; s = s + 1
    end do
    do i = 1, 7
      x = powmod(a(i), d, n)
      if (x == 1 .or. x == n - 1) cycle
      comp = .true.
      do j = 1, int(s) - 1
        x = mulmod(x, x, n)
        if (x == n - 1) then
          comp = .false.; exit
        end if
      end do
      if (comp) return
    end do
    is_prime = .true.
  end function is_prime
  recursive function gcd(a, b) result(g)
    integer(i8), intent(in) :: a, b
    integer(i8) :: g
    if (b == 0) then
      g = abs(a)
    else
      g = gcd(b, mod(a, b))
    end if
  end function gcd
end module ntheory_m

program int8_work
  use ntheory_m
  implicit none
  integer(i8) :: n, p, big, v(6), f(2)
  integer :: i, cnt
  real(8) :: r
  n = 1000000007_i8
  write (*, '(a, l2, l2, l2)') 'primes:', is_prime(n), is_prime(n*3_i8), is_prime(2305843009213693951_i8)
  write (*, '(a, i0)') 'pow:', powmod(3_i8, 1000000006_i8, n)
  cnt = 0
  do p = 1000000000000_i8, 1000000000200_i8
    if (is_prime(p)) cnt = cnt + 1
  end do
  write (*, '(a, i0)') 'primes near 1e12: ', cnt
  write (*, '(a, i0)') 'gcd: ', gcd(123456789012345678_i8, 987654321098765432_i8)
  v = (/ -7_i8, 7_i8, -9000000000_i8, 9000000000_i8, huge(1_i8), -huge(1_i8) - 1_i8 /)
  write (*, '(6i21)') v / 3_i8, mod(v, 3_i8), modulo(v, 3_i8)
  write (*, '(3i21)') v(3) / (-7_i8), mod(v(3), -7_i8), modulo(v(3), -7_i8)
  write (*, '(3i21)') maxval(v), minval(v), sum(v(1:4))
  write (*, '(2i21)') ishft(v(5), -33), ishft(5_i8, 40)
  write (*, '(2l3, i5)') btest(v(6), 63), btest(v(5), 63), popcnt_(v(5))
  write (*, '(3i21)') abs(v(3)), sign(v(4), -1_i8), dim(v(4), v(3))
  write (*, '(3i21)') max(v(1), v(3), v(4)), min(v(2), -v(4)), v(4) * (-v(2))
  r = real(v(4), 8) * 1.5d0
  write (*, '(a, i21)') 'real round trip:', int(r, i8)
  write (*, '(a, 2i21)') 'nint kind 8:', nint(-2.5d12, i8), int(-2.5d12, i8)
  write (*, '(a, i21)') 'ibset:', ibset(0_i8, 50)
  write (*, '(a, i21)') 'not:', not(0_i8)
  write (*, '(a, 3l2)') 'compare:', v(3) < v(4), v(5) > v(4), -v(4) == v(3) - 0_i8
  big = 1
  do i = 1, 62
    big = big*2 + mod(i, 2)
  end do
  write (*, '(a, i21, z17, b70)') 'built:', big, big, big / 2_i8**40
  f = (/ 600851475143_i8, 0_i8 /)
  n = f(1); p = 2
  do while (p*p <= n)
    if (mod(n, p) == 0) then
      n = n / p
    else
      p = p + 1
    end if
  end do
  write (*, '(a, i0)') 'largest factor: ', n
contains
  integer function popcnt_(x)
    integer(i8), intent(in) :: x
    integer :: b
    popcnt_ = 0
    do b = 0, 63
      if (btest(x, b)) popcnt_ = popcnt_ + 1
    end do
  end function popcnt_
end program int8_work
