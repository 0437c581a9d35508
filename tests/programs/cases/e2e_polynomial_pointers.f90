module poly_mod
  implicit none
  type poly
     integer :: deg = -1
     real(8), pointer :: c(:) => null()
  end type poly
  interface operator(+)
     module procedure padd
  end interface
  interface operator(*)
     module procedure pmul
  end interface
contains
  function make(coef) result(p)
    real(8), intent(in) :: coef(:)
    type(poly) :: p
    p%deg = size(coef) - 1
    allocate(p%c(0:p%deg))
    p%c = coef
  end function make
  function padd(a, b) result(r)
    type(poly), intent(in) :: a, b
    type(poly) :: r
    integer :: n
    n = max(a%deg, b%deg)
    r%deg = n
    allocate(r%c(0:n))
    r%c = 0
    r%c(0:a%deg) = a%c
    r%c(0:b%deg) = r%c(0:b%deg) + b%c
  end function padd
  function pmul(a, b) result(r)
    type(poly), intent(in) :: a, b
    type(poly) :: r
    integer :: i
    r%deg = a%deg + b%deg
    allocate(r%c(0:r%deg))
    r%c = 0
    do i = 0, a%deg
       r%c(i:i+b%deg) = r%c(i:i+b%deg) + a%c(i) * b%c
    end do
  end function pmul
  elemental real(8) function peval(p, x)
    type(poly), intent(in) :: p
    real(8), intent(in) :: x
    integer :: i
    peval = 0
    do i = p%deg, 0, -1
       peval = peval * x + p%c(i)
    end do
  end function peval
  function deriv(p) result(d)
    type(poly), intent(in) :: p
    type(poly) :: d
    integer :: i
    d%deg = max(p%deg - 1, 0)
    allocate(d%c(0:d%deg))
    d%c = 0
    do i = 1, p%deg
       d%c(i-1) = i * p%c(i)
    end do
  end function deriv
  function to_string(p) result(s)
    type(poly), intent(in) :: p
    character(len=80) :: s
    integer :: i
    character(len=16) :: term
    s = ''
    do i = p%deg, 0, -1
       if (p%c(i) == 0) cycle
       write (term, '(sp,f0.2)') p%c(i)
       if (i > 1) then
          write (term(len_trim(term)+1:), '("x^",i0)') i
       else if (i == 1) then
          term = trim(term) // 'x'
       end if
       s = trim(s) // ' ' // trim(term)
    end do
  end function to_string
  subroutine release(p)
    type(poly), intent(inout) :: p
    if (associated(p%c)) deallocate(p%c)
    p%deg = -1
  end subroutine release
  real(8) function newton(p, x0, iters)
    type(poly), intent(in) :: p
    real(8), intent(in) :: x0
    integer, intent(out) :: iters
    type(poly) :: dp
    real(8) :: x, dx
    dp = deriv(p)
    x = x0
    do iters = 1, 50
       dx = peval(p, x) / peval(dp, x)
       x = x - dx
       if (abs(dx) < 1d-12) exit
    end do
    newton = x
    call release(dp)
  end function newton
end module poly_mod

program polys
  use poly_mod
  implicit none
  type(poly) :: a, b, c, d, ps(3)
  real(8) :: xs(5), root
  integer :: it, i
  a = make((/ 1d0, -3d0, 2d0 /))
  b = make((/ -1d0, 1d0 /))
  c = a * b
  d = a + b
  print '(a)', trim(to_string(a))
  print '(a)', trim(to_string(b))
  print '(a)', trim(to_string(c))
  print '(a)', trim(to_string(d))
  print '(a)', trim(to_string(deriv(c)))
  xs = (/ -1d0, 0d0, 0.5d0, 1d0, 2d0 /)
  print '(5f10.4)', peval(c, xs)
  ps(1) = a; ps(2) = b; ps(3) = c
  print '(3f10.4)', peval(ps, 3d0)
  print '(3i3)', ps%deg
  root = newton(c, 3d0, it)
  print '(a,f12.8,i4)', 'root', root, it
  root = newton(a, 0d0, it)
  print '(a,f12.8,i4)', 'root', root, it
  do i = 1, 3
     print '(i2,f10.3)', i, sum(ps(i)%c)
  end do
  call release(a); call release(b); call release(c); call release(d)
  print '(l2,i4)', associated(a%c), a%deg
end program polys
