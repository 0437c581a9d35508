module poly_algebra
  implicit none
  integer, parameter :: maxdeg = 12, wp = kind(1d0)
  type poly
    real(wp) :: c(0:maxdeg) = 0.0_wp
    integer :: deg = -1
    integer :: spare = 0
  end type poly
  interface operator(+)
    module procedure padd
  end interface
  interface operator(*)
    module procedure pmul, smul
  end interface
  interface operator(-)
    module procedure psub
  end interface
contains
  function mono(k, a) result(p)
    integer, intent(in) :: k
    real(wp), intent(in) :: a
    type(poly) :: p
    p%c(k) = a
    p%deg = k
  end function mono
  function trimmed(p) result(q)
    type(poly), intent(in) :: p
    type(poly) :: q
    q = p
    do while (q%deg >= 0)
      if (abs(q%c(q%deg)) > 1.0e-12_wp) exit
      q%c(q%deg) = 0.0_wp
      q%deg = q%deg - 1
    end do
  end function trimmed
  function padd(a, b) result(r)
    type(poly), intent(in) :: a, b
    type(poly) :: r
    r%c = a%c + b%c
    r%deg = max(a%deg, b%deg)
    r = trimmed(r)
  end function padd
  function psub(a, b) result(r)
    type(poly), intent(in) :: a, b
    type(poly) :: r
    r = a + (-1.0_wp) * b
  end function psub
  function smul(s, a) result(r)
    real(wp), intent(in) :: s
    type(poly), intent(in) :: a
    type(poly) :: r
    r%c = s * a%c
    r%deg = a%deg
    r = trimmed(r)
  end function smul
  function pmul(a, b) result(r)
    type(poly), intent(in) :: a, b
    type(poly) :: r
    integer :: i, j
    r%deg = a%deg + b%deg
    if (a%deg < 0 .or. b%deg < 0) then
      r%deg = -1
      return
    end if
    do i = 0, a%deg
      do j = 0, b%deg
        r%c(i + j) = r%c(i + j) + a%c(i) * b%c(j)
      end do
    end do
  end function pmul
  subroutine divide(a, b, q, r)
    type(poly), intent(in) :: a, b
    type(poly), intent(out) :: q, r
    type(poly) :: t
    r = a
    do while (r%deg >= b%deg .and. r%deg >= 0)
      t = mono(r%deg - b%deg, r%c(r%deg) / b%c(b%deg))
      q = q + t
      r = r - t * b
    end do
  end subroutine divide
  recursive function pgcd(a, b) result(g)
    type(poly), intent(in) :: a, b
    type(poly) :: g, q, r
    if (b%deg < 0) then
      g = (1.0_wp / a%c(a%deg)) * a
    else
      call divide(a, b, q, r)
      g = pgcd(b, r)
    end if
  end function pgcd
  elemental real(wp) function peval(p, x)
    type(poly), intent(in) :: p
    real(wp), intent(in) :: x
    integer :: k
    peval = 0
    do k = p%deg, 0, -1
      peval = peval * x + p%c(k)
    end do
  end function peval
  recursive function show(p, k) result(s)
    type(poly), intent(in) :: p
    integer, intent(in) :: k
    character(len=120) :: s
    character(len=20) :: term
    if (k < 0) then
      s = ''
      return
    end if
    if (p%c(k) == 0) then
      s = show(p, k - 1)
      return
    end if
    write (term, '(sp,f0.2,a,i0)') p%c(k), 'x^', k
    s = trim(term) // ' ' // show(p, k - 1)
  end function show
end module poly_algebra

program poly_gcd
  use poly_algebra
  implicit none
  type(poly) :: x, a, b, g, q, r, ps(3)
  real(wp) :: xs(4) = (/ -1.0_wp, 0.0_wp, 0.5_wp, 2.0_wp /)
  x = mono(1, 1.0_wp)
  a = (x - mono(0, 1.0_wp)) * (x - mono(0, 2.0_wp)) * (x + mono(0, 3.0_wp))
  b = (x - mono(0, 2.0_wp)) * (x + mono(0, 3.0_wp)) * (x + mono(0, 5.0_wp))
  write (*, '(a,i3,2x,a)') 'a deg', a%deg, trim(show(a, a%deg))
  write (*, '(a,i3,2x,a)') 'b deg', b%deg, trim(show(b, b%deg))
  g = pgcd(a, b)
  write (*, '(a,i3,2x,a)') 'gcd deg', g%deg, trim(show(g, g%deg))
  call divide(a, g, q, r)
  write (*, '(a,2x,a,i4)') 'a/g', trim(show(q, q%deg)), r%deg
  write (*, '(a,4f9.3)') 'a at xs', peval(a, xs)
  ps = (/ a, b, g /)
  write (*, '(a,3f9.3)') 'all at 1', peval(ps, 1.0_wp)
  write (*, '(a,3i3)') 'degrees', ps%deg
  ps(2:3) = ps(1:2)
  write (*, '(a,3i3)') 'shifted', ps%deg
  write (*, '(a,f9.3)') 'product at 2', peval(pmul(ps(1), ps(3)) - a * a, 2.0_wp)
end program poly_gcd
