! Rational numbers: elemental defined operators, a defined assignment,
! a PURE recursive GCD and harmonic sums printed as fractions.
module rational_mod
  implicit none
  type rational
     integer :: num = 0, den = 1
  end type rational
  interface operator(+)
     module procedure radd
  end interface
  interface operator(*)
     module procedure rmul, rmul_int
  end interface
  interface operator(==)
     module procedure req
  end interface
  interface operator(<)
     module procedure rlt
  end interface
  interface assignment(=)
     module procedure from_int
  end interface
contains
  pure recursive integer function gcd(a, b) result(g)
    integer, intent(in) :: a, b
    if (b == 0) then
       g = abs(a)
    else
       g = gcd(b, mod(a, b))
    end if
  end function gcd
  elemental function make(n, d) result(r)
    integer, intent(in) :: n, d
    type(rational) :: r
    integer :: g
    g = gcd(n, d)
    if (g == 0) g = 1
    r%num = sign(1, d) * n / g
    r%den = abs(d) / g
  end function make
  elemental function radd(a, b) result(r)
    type(rational), intent(in) :: a, b
    type(rational) :: r
    r = make(a%num*b%den + b%num*a%den, a%den*b%den)
  end function radd
  elemental function rmul(a, b) result(r)
    type(rational), intent(in) :: a, b
    type(rational) :: r
    r = make(a%num*b%num, a%den*b%den)
  end function rmul
  elemental function rmul_int(a, k) result(r)
    type(rational), intent(in) :: a
    integer, intent(in) :: k
    type(rational) :: r
    r = make(a%num*k, a%den)
  end function rmul_int
  elemental logical function req(a, b)
    type(rational), intent(in) :: a, b
    req = a%num == b%num .and. a%den == b%den
  end function req
  elemental logical function rlt(a, b)
    type(rational), intent(in) :: a, b
    rlt = a%num*b%den < b%num*a%den
  end function rlt
  subroutine from_int(r, k)
    type(rational), intent(out) :: r
    integer, intent(in) :: k
    r = rational(k, 1)
  end subroutine from_int
  function str(r) result(s)
    type(rational), intent(in) :: r
    character(len=24) :: s
    if (r%den == 1) then
       write (s, '(i0)') r%num
    else
       write (s, '(i0,"/",i0)') r%num, r%den
    end if
  end function str
end module rational_mod

program harmonic
  use rational_mod
  implicit none
  type(rational) :: h, x(6), y(6), one
  integer :: i, k
  h = 0
  do i = 1, 10
     h = h + make(1, i)
     if (mod(i, 3) == 0) print '(a,i2,2a)', 'H', i, ' = ', trim(str(h))
  end do
  x = make((/ (i, i = 1, 6) /), (/ (i + 1, i = 1, 6) /))
  y = x * x + x * 2
  do i = 1, 6
     write (*, '(a,1x)', advance='no') trim(str(y(i)))
  end do
  write (*, *)
  one = 1
  print '(a,l1,1x,l1)', 'eq ', make(2, 4) == make(1, 2), make(3, -6) == make(-1, 2)
  print '(a,i0)', 'count < 1: ', count(y < one)
  k = 0
  do i = 1, 6
     if (any(y(i) == x)) k = k + 1
  end do
  print '(a,i0)', 'matches ', k
  print '(a,6(1x,i0))', 'dens', y%den
  print '(a,i0)', 'gcd ', gcd(1071, 462)
end program harmonic
