module perm_group
  implicit none
  private
  public :: perm, operator(*), operator(**), operator(.inv.), operator(==), identity, &
            from_cycles, cycle_string, order, sign_of, cycle_type
  integer, parameter :: nmax = 12

  type perm
    integer :: n = 0
    integer :: p(nmax) = 0
  end type perm

  interface operator(*)
    module procedure compose
  end interface
  interface operator(**)
    module procedure power
  end interface
  interface operator(.inv.)
    module procedure inverse
  end interface
  interface operator(==)
    module procedure same
  end interface

contains

  pure function identity(n) result(r)
    integer, intent(in) :: n
    type(perm) :: r
    integer :: i
    r%n = n
    r%p(1:n) = (/ (i, i = 1, n) /)
  end function identity

  ! (a*b)(i) = a(b(i)): apply b first
  elemental function compose(a, b) result(r)
    type(perm), intent(in) :: a, b
    type(perm) :: r
    r%n = max(a%n, b%n)
    r = identity(r%n)
    r%p(1:b%n) = b%p(1:b%n)
    r%p(1:r%n) = extend(a, r%p(1:r%n))
  contains
    pure function extend(q, idx) result(v)
      type(perm), intent(in) :: q
      integer, intent(in) :: idx(:)
      integer :: v(size(idx))
      where (idx <= q%n)
        v = q%p(idx)
      elsewhere
        v = idx
      end where
    end function extend
  end function compose

  elemental function inverse(a) result(r)
    type(perm), intent(in) :: a
    type(perm) :: r
    r%n = a%n
    r%p(a%p(1:a%n)) = ramp(a%n)
  contains
    pure function ramp(m) result(v)
      integer, intent(in) :: m
      integer :: v(m), i
      v = (/ (i, i = 1, m) /)
    end function ramp
  end function inverse

  recursive function power(a, k) result(r)
    type(perm), intent(in) :: a
    integer, intent(in) :: k
    type(perm) :: r
    if (k < 0) then
      r = power(.inv. a, -k)
    else if (k == 0) then
      r = identity(a%n)
    else if (mod(k, 2) == 0) then
      r = power(a * a, k / 2)
    else
      r = a * power(a, k - 1)
    end if
  end function power

  elemental logical function same(a, b)
    type(perm), intent(in) :: a, b
    type(perm) :: x, y
    x = a * identity(max(a%n, b%n))
    y = b * identity(max(a%n, b%n))
    same = all(x%p == y%p)
  end function same

  ! cycles given as a list with 0 between cycles: (1 2 3)(4 5) is 1,2,3,0,4,5
  function from_cycles(n, list) result(r)
    integer, intent(in) :: n, list(:)
    type(perm) :: r
    integer :: i, start
    r = identity(n)
    start = 1
    do i = 1, size(list) + 1
      if (i > size(list)) then
        call close_cycle(start, i - 1)
      else if (list(i) == 0) then
        call close_cycle(start, i - 1)
        start = i + 1
      end if
    end do
  contains
    subroutine close_cycle(f, l)
      integer, intent(in) :: f, l
      if (l <= f) return
      r%p(list(f:l - 1)) = list(f + 1:l)
      r%p(list(l)) = list(f)
    end subroutine close_cycle
  end function from_cycles

  function cycle_string(a) result(s)
    type(perm), intent(in) :: a
    character(len=4 * nmax + 2) :: s
    logical :: seen(nmax)
    integer :: i, j
    character(len=3) :: num
    s = ''
    seen = .false.
    do i = 1, a%n
      if (seen(i) .or. a%p(i) == i) cycle
      s = trim(s) // '('
      j = i
      do
        seen(j) = .true.
        write (num, '(i0)') j
        s = trim(s) // trim(num)
        j = a%p(j)
        if (j == i) exit
        s = trim(s) // ','
      end do
      s = trim(s) // ')'
    end do
    if (len_trim(s) == 0) s = '()'
  end function cycle_string

  function cycle_type(a) result(lens)
    type(perm), intent(in) :: a
    integer :: lens(a%n)
    logical :: seen(a%n)
    integer :: i, j, c
    lens = 0
    seen = .false.
    c = 0
    do i = 1, a%n
      if (seen(i)) cycle
      c = c + 1
      j = i
      do while (.not. seen(j))
        seen(j) = .true.
        lens(c) = lens(c) + 1
        j = a%p(j)
      end do
    end do
  end function cycle_type

  integer function order(a)
    type(perm), intent(in) :: a
    integer :: lens(a%n), i
    lens = cycle_type(a)
    order = 1
    do i = 1, a%n
      if (lens(i) > 0) order = order / gcd(order, lens(i)) * lens(i)
    end do
  end function order

  integer function sign_of(a)
    type(perm), intent(in) :: a
    integer :: lens(a%n)
    lens = cycle_type(a)
    sign_of = 1 - 2 * mod(sum(max(lens - 1, 0)), 2)
  end function sign_of

  recursive integer function gcd(a, b) result(g)
    integer, intent(in) :: a, b
    if (b == 0) then
      g = a
    else
      g = gcd(b, mod(a, b))
    end if
  end function gcd
end module perm_group

program perms
  use perm_group
  implicit none
  type(perm) :: a, b, c, g(4), t
  integer :: k, n_ident
  a = from_cycles(8, (/ 1, 2, 3, 0, 4, 5 /))
  b = from_cycles(8, (/ 2, 6, 7, 8 /))
  c = a * b
  write (*, '("a   = ",a)') trim(cycle_string(a))
  write (*, '("b   = ",a)') trim(cycle_string(b))
  write (*, '("a*b = ",a,"  order ",i0,"  sign ",sp,i2)') trim(cycle_string(c)), order(c), sign_of(c)
  write (*, '("b*a = ",a)') trim(cycle_string(b * a))
  write (*, '("inv a*b = ",a)') trim(cycle_string(.inv. c))
  write (*, '("c * inv c is id: ",l1,"  a*b == b*a: ",l1)') c * .inv. c == identity(8), c == b * a
  do k = -2, 4
    write (*, '("c**",i2," = ",a)') k, trim(cycle_string(c ** k))
  end do
  write (*, '("c**order is id: ",l1)') c ** order(c) == identity(8)
  ! elemental operators over an array of permutations
  g = (/ a, b, c, identity(8) /)
  g = g * g
  write (*, '("squares: ",4(a,1x))') (trim(cycle_string(g(k))), k = 1, 4)
  write (*, '("square is id: ",4l2)') g == identity(8)
  g = .inv. g
  write (*, '("inverses: ",4(a,1x))') (trim(cycle_string(g(k))), k = 1, 4)
  write (*, '("types of c: ",8i2)') cycle_type(c)
  ! the commutator and a rotation of a 12-cycle
  t = (.inv. a) * (.inv. b) * a * b
  write (*, '("commutator ",a," order ",i0)') trim(cycle_string(t)), order(t)
  t = from_cycles(12, (/ (k, k = 1, 12) /))
  n_ident = 0
  do k = 1, 12
    if (t ** k == identity(12)) n_ident = n_ident + 1
  end do
  write (*, '("12-cycle powers that are id: ",i0,"  order ",i0," sign ",i2)') n_ident, order(t), sign_of(t)
  write (*, '("mixed sizes: ",a)') trim(cycle_string(from_cycles(3, (/ 1, 2 /)) * from_cycles(5, (/ 4, 5 /))))
end program perms
