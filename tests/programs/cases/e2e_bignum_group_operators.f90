! Big integers as arrays of 4-digit groups in a derived type: +, -, *
! and > as defined operators, defined assignment from INTEGER, division
! by a small divisor, 50!, fib(200) and 2**128-1 printed as digits.
module bignum_m
  implicit none
  private
  public :: big, operator(+), operator(*), operator(-), operator(>), assignment(=), to_str, &
            big_from, divmod_small, digit_sum
  integer, parameter :: base = 10000, maxd = 80
  type big
    integer :: n = 1
    integer :: d(maxd) = 0      ! little-endian groups of 4 digits
  end type
  interface operator(+)
    module procedure add
  end interface
  interface operator(-)
    module procedure sub
  end interface
  interface operator(*)
    module procedure mul, mul_small
  end interface
  interface operator(>)
    module procedure gt
  end interface
  interface assignment(=)
    module procedure from_int
  end interface
contains
  subroutine from_int(a, k)
    type(big), intent(out) :: a
    integer, intent(in) :: k
    integer :: m
    m = k
    a%n = 0
    do
      a%n = a%n + 1
      a%d(a%n) = mod(m, base)
      m = m / base
      if (m == 0) exit
    end do
  end subroutine
  type(big) function big_from(s) result(a)
    character(len=*), intent(in) :: s
    integer :: i, hi, lo, g
    a%n = 0
    hi = len_trim(s)
    do while (hi >= 1)
      lo = max(1, hi - 3)
      read (s(lo:hi), *) g
      a%n = a%n + 1
      a%d(a%n) = g
      hi = lo - 1
    end do
    call trim_big(a)
  end function
  subroutine trim_big(a)
    type(big), intent(inout) :: a
    do while (a%n > 1)
      if (a%d(a%n) /= 0) exit
      a%n = a%n - 1
    end do
  end subroutine
  type(big) function add(a, b) result(c)
    type(big), intent(in) :: a, b
    integer :: i, carry, t
    carry = 0
    c%n = max(a%n, b%n)
    do i = 1, c%n
      t = a%d(i) + b%d(i) + carry
      c%d(i) = mod(t, base)
      carry = t / base
    end do
    if (carry > 0) then
      c%n = c%n + 1
      c%d(c%n) = carry
    end if
  end function
  type(big) function sub(a, b) result(c)   ! a >= b
    type(big), intent(in) :: a, b
    integer :: i, borrow, t
    borrow = 0
    c%n = a%n
    do i = 1, a%n
      t = a%d(i) - b%d(i) - borrow
      borrow = 0
      if (t < 0) then
        t = t + base
        borrow = 1
      end if
      c%d(i) = t
    end do
    call trim_big(c)
  end function
  type(big) function mul(a, b) result(c)
    type(big), intent(in) :: a, b
    integer :: i, j, t, carry
    c%n = a%n + b%n
    c%d = 0
    do i = 1, a%n
      carry = 0
      do j = 1, b%n
        t = c%d(i + j - 1) + a%d(i) * b%d(j) + carry
        c%d(i + j - 1) = mod(t, base)
        carry = t / base
      end do
      c%d(i + b%n) = c%d(i + b%n) + carry
    end do
    call trim_big(c)
  end function
  type(big) function mul_small(a, k) result(c)
    type(big), intent(in) :: a
    integer, intent(in) :: k
    type(big) :: kb
    kb = k
    c = mul(a, kb)
  end function
  logical function gt(a, b)
    type(big), intent(in) :: a, b
    integer :: i
    if (a%n /= b%n) then
      gt = a%n > b%n
      return
    end if
    do i = a%n, 1, -1
      if (a%d(i) /= b%d(i)) then
        gt = a%d(i) > b%d(i)
        return
      end if
    end do
    gt = .false.
  end function
  subroutine divmod_small(a, k, q, r)
    type(big), intent(in) :: a
    integer, intent(in) :: k
    type(big), intent(out) :: q
    integer, intent(out) :: r
    integer :: i
    r = 0
    q%n = a%n
    do i = a%n, 1, -1
      r = r * base + a%d(i)
      q%d(i) = r / k
      r = mod(r, k)
    end do
    call trim_big(q)
  end subroutine
  function to_str(a) result(s)
    type(big), intent(in) :: a
    character(len=4 * maxd) :: s
    character(len=4) :: g
    integer :: i
    write (s, '(i0)') a%d(a%n)
    do i = a%n - 1, 1, -1
      write (g, '(i4.4)') a%d(i)
      s = trim(s) // g
    end do
  end function
  integer function digit_sum(a)
    type(big), intent(in) :: a
    character(len=4 * maxd) :: s
    integer :: i
    s = to_str(a)
    digit_sum = 0
    do i = 1, len_trim(s)
      digit_sum = digit_sum + iachar(s(i:i)) - iachar('0')
    end do
  end function
end module bignum_m

program bignum
  use bignum_m
  implicit none
  type(big) :: f, a, b, c, q, fib(0:2)
  integer :: i, r
  f = 1
  do i = 2, 50
    f = f * i
  end do
  print '(a, a)', '50! = ', trim(to_str(f))
  print '(a, i0)', 'digit sum of 50!: ', digit_sum(f)
  fib(0) = 0
  fib(1) = 1
  do i = 2, 200
    fib(2) = fib(0) + fib(1)
    fib(0) = fib(1)
    fib(1) = fib(2)
  end do
  print '(a, a)', 'fib(200) = ', trim(to_str(fib(1)))
  a = big_from('123456789012345678901234567890')
  b = big_from('987654321098765432109876543210')
  print '(a)', trim(to_str(a + b))
  print '(a)', trim(to_str(b - a))
  print '(a)', trim(to_str(a * b))
  print '(a, 2l2)', 'compare:', b > a, a > b
  c = a * a - a
  print '(a)', trim(to_str(c))
  call divmod_small(f, 9973, q, r)
  print '(a, i0)', '50! mod 9973 = ', r
  call divmod_small(big_from('1000000000000000000000007'), 7, q, r)
  print '(a, a, i3)', 'div 7: ', trim(to_str(q)), r
  c = 2
  do i = 1, 127
    c = c * 2
  end do
  c = c - big_from('1')
  print '(a, a)', '2^128-1 = ', trim(to_str(c))
  print '(a, a)', 'zero: ', trim(to_str(a - a))
end program bignum
