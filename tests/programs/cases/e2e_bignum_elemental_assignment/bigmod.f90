! Big integers: defined assignment from INTEGER and CHARACTER, elemental
! defined operators on arrays of them and a power operator.
module bign
  implicit none
  integer, parameter :: nd = 60
  type bn
    integer :: d(nd) = 0     ! base 1000, little endian
    logical :: neg = .false.
  end type bn
  interface assignment(=)
    module procedure from_int, from_str
  end interface
  interface operator(+)
    module procedure add
  end interface
  interface operator(-)
    module procedure sub, negate
  end interface
  interface operator(*)
    module procedure mul
  end interface
  interface operator(.pow.)
    module procedure pow
  end interface
  interface operator(<)
    module procedure lt
  end interface
contains
  elemental subroutine from_int(a, i)
    type(bn), intent(out) :: a
    integer, intent(in) :: i
    integer :: k, j
    k = abs(i)
    a%neg = i < 0
    j = 0
    do while (k > 0)
      j = j + 1
      a%d(j) = mod(k, 1000)
      k = k / 1000
    end do
  end subroutine from_int

  subroutine from_str(a, s)
    type(bn), intent(out) :: a
    character(len=*), intent(in) :: s
    integer :: i, p, j, e, start
    start = 1
    if (s(1:1) == '-') start = 2
    a%neg = start == 2
    j = 0
    e = len_trim(s)
    do while (e >= start)
      p = max(start, e - 2)
      j = j + 1
      read(s(p:e), *) a%d(j)
      e = p - 1
    end do
    i = 0
  end subroutine from_str

  pure function mag_cmp(a, b) result(c)
    type(bn), intent(in) :: a, b
    integer :: c, i
    c = 0
    do i = nd, 1, -1
      if (a%d(i) /= b%d(i)) then
        c = sign(1, a%d(i) - b%d(i))
        return
      end if
    end do
  end function mag_cmp

  pure function mag_add(a, b) result(r)
    integer, intent(in) :: a(nd), b(nd)
    integer :: r(nd), i, c
    c = 0
    do i = 1, nd
      r(i) = a(i) + b(i) + c
      c = r(i) / 1000
      r(i) = mod(r(i), 1000)
    end do
  end function mag_add

  pure function mag_sub(a, b) result(r)   ! |a| >= |b|
    integer, intent(in) :: a(nd), b(nd)
    integer :: r(nd), i, c
    c = 0
    do i = 1, nd
      r(i) = a(i) - b(i) - c
      c = 0
      if (r(i) < 0) then
        r(i) = r(i) + 1000
        c = 1
      end if
    end do
  end function mag_sub

  elemental function add(a, b) result(r)
    type(bn), intent(in) :: a, b
    type(bn) :: r
    if (a%neg .eqv. b%neg) then
      r%d = mag_add(a%d, b%d)
      r%neg = a%neg
    else if (mag_cmp(a, b) >= 0) then
      r%d = mag_sub(a%d, b%d)
      r%neg = a%neg
    else
      r%d = mag_sub(b%d, a%d)
      r%neg = b%neg
    end if
    if (all(r%d == 0)) r%neg = .false.
  end function add

  elemental function negate(a) result(r)
    type(bn), intent(in) :: a
    type(bn) :: r
    r = a
    if (any(a%d /= 0)) r%neg = .not. a%neg
  end function negate

  elemental function sub(a, b) result(r)
    type(bn), intent(in) :: a, b
    type(bn) :: r
    r = a + (-b)
  end function sub

  elemental function mul(a, b) result(r)
    type(bn), intent(in) :: a, b
    type(bn) :: r
    integer :: i, j, t, c
    do i = 1, nd
      if (a%d(i) == 0) cycle
      c = 0
      do j = 1, nd - i + 1
        t = r%d(i+j-1) + a%d(i) * b%d(j) + c
        r%d(i+j-1) = mod(t, 1000)
        c = t / 1000
      end do
    end do
    r%neg = (a%neg .neqv. b%neg) .and. any(r%d /= 0)
  end function mul

  function pow(a, n) result(r)
    type(bn), intent(in) :: a
    integer, intent(in) :: n
    type(bn) :: r, b
    integer :: k
    r = 1
    b = a
    k = n
    do while (k > 0)
      if (mod(k, 2) == 1) r = r * b
      b = b * b
      k = k / 2
    end do
  end function pow

  elemental logical function lt(a, b)
    type(bn), intent(in) :: a, b
    type(bn) :: d
    d = a - b
    lt = d%neg
  end function lt

  function str(a) result(s)
    type(bn), intent(in) :: a
    character(len=3*nd+1) :: s
    integer :: i, top
    character(len=3) :: c
    top = 1
    do i = nd, 1, -1
      if (a%d(i) /= 0) then
        top = i
        exit
      end if
    end do
    write(s, '(I0)') a%d(top)
    do i = top - 1, 1, -1
      write(c, '(I3.3)') a%d(i)
      s = trim(s) // c
    end do
    if (a%neg) s = '-' // s
  end function str
end module bign
