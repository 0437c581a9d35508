module polys
  implicit none
  type poly
    real, allocatable :: c(:)
  end type
  type polyset
    character(len=8) :: name
    type(poly), allocatable :: p(:)
  end type
  interface operator(+)
    module procedure padd
  end interface
  interface operator(*)
    module procedure pmul
  end interface
contains
  function mk(c) result(p)
    real, intent(in) :: c(:)
    type(poly) :: p
    allocate(p%c(0:size(c)-1))
    p%c = c
  end function
  integer function deg(p)
    type(poly), intent(in) :: p
    deg = ubound(p%c, 1)
  end function
  function padd(a, b) result(r)
    type(poly), intent(in) :: a, b
    type(poly) :: r
    integer :: n
    n = max(deg(a), deg(b))
    allocate(r%c(0:n))
    r%c = 0
    r%c(0:deg(a)) = a%c
    r%c(0:deg(b)) = r%c(0:deg(b)) + b%c
  end function
  function pmul(a, b) result(r)
    type(poly), intent(in) :: a, b
    type(poly) :: r
    integer :: i
    allocate(r%c(0:deg(a)+deg(b)))
    r%c = 0
    do i = 0, deg(a)
      r%c(i:i+deg(b)) = r%c(i:i+deg(b)) + a%c(i) * b%c
    end do
  end function
  real function peval(p, x)
    type(poly), intent(in) :: p
    real, intent(in) :: x
    integer :: i
    peval = 0
    do i = deg(p), 0, -1
      peval = peval * x + p%c(i)
    end do
  end function
  function deriv(p) result(d)
    type(poly), intent(in) :: p
    type(poly) :: d
    integer :: i
    if (deg(p) == 0) then
      d = mk((/ 0.0 /))
    else
      allocate(d%c(0:deg(p)-1))
      d%c = (/ (i * p%c(i), i = 1, deg(p)) /)
    end if
  end function
  subroutine show(p)
    type(poly), intent(in) :: p
    write(*, '(10f8.2)') p%c
  end subroutine
  subroutine fill(s, n)
    type(polyset), intent(out) :: s
    integer, intent(in) :: n
    integer :: k
    s%name = 'legendre'
    allocate(s%p(0:n))
    s%p(0) = mk((/ 1.0 /))
    s%p(1) = mk((/ 0.0, 1.0 /))
    do k = 1, n - 1
      s%p(k+1) = mk((/ real(2*k+1) / (k+1) /)) * (mk((/ 0.0, 1.0 /)) * s%p(k)) + &
                 mk((/ -real(k) / (k+1) /)) * s%p(k-1)
    end do
  end subroutine
end module

program legendre
  use polys
  implicit none
  type(polyset) :: s, t
  type(poly) :: q, r
  integer :: k
  real :: x, root
  call fill(s, 5)
  do k = 0, 5
    call show(s%p(k))
  end do
  t = s
  t%p(2)%c(0) = 99.0
  print '(2f8.2)', s%p(2)%c(0), t%p(2)%c(0)
  call fill(t, 3)
  print *, size(t%p), deg(t%p(3)), allocated(t%p)
  q = deriv(s%p(5))
  call show(q)
  r = q * q + s%p(1)
  print *, deg(r)
  print '(4f10.5)', (peval(s%p(k), 0.5), k = 2, 5)
  root = 0.9
  do k = 1, 20
    x = root
    root = x - peval(s%p(4), x) / peval(deriv(s%p(4)), x)
  end do
  print '(a,f10.6)', 'root', root
end program
