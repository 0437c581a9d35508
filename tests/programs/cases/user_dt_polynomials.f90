! Polynomials as a derived type with an ALLOCATABLE coefficient array:
! construction, +, *, derivative, evaluation, deep copies on assignment,
! arrays of polynomials and allocation status checks.
module poly_mod
  implicit none
  type poly
    real(8), allocatable :: a(:)     ! a(0:deg)
  end type poly
  interface operator(+)
    module procedure padd
  end interface
  interface operator(*)
    module procedure pmul
  end interface
contains
  function make(c) result(p)
    real(8), intent(in) :: c(:)
    type(poly) :: p
    allocate(p%a(0:size(c) - 1))
    p%a = c
  end function make

  integer function deg(p)
    type(poly), intent(in) :: p
    if (.not. allocated(p%a)) then
      deg = -1
    else
      deg = ubound(p%a, 1)
    end if
  end function deg

  function padd(p, q) result(r)
    type(poly), intent(in) :: p, q
    type(poly) :: r
    integer :: n
    n = max(deg(p), deg(q))
    allocate(r%a(0:n))
    r%a = 0d0
    r%a(0:deg(p)) = p%a
    r%a(0:deg(q)) = r%a(0:deg(q)) + q%a
  end function padd

  function pmul(p, q) result(r)
    type(poly), intent(in) :: p, q
    type(poly) :: r
    integer :: i, j
    allocate(r%a(0:deg(p) + deg(q)))
    r%a = 0d0
    do i = 0, deg(p)
      do j = 0, deg(q)
        r%a(i + j) = r%a(i + j) + p%a(i) * q%a(j)
      end do
    end do
  end function pmul

  function deriv(p) result(r)
    type(poly), intent(in) :: p
    type(poly) :: r
    integer :: i
    if (deg(p) < 1) then
      r = make((/ 0d0 /))
      return
    end if
    allocate(r%a(0:deg(p) - 1))
    r%a = (/ (i * p%a(i), i = 1, deg(p)) /)
  end function deriv

  real(8) function peval(p, x)
    type(poly), intent(in) :: p
    real(8), intent(in) :: x
    integer :: i
    peval = 0d0
    do i = deg(p), 0, -1
      peval = peval * x + p%a(i)
    end do
  end function peval

  subroutine show(tag, p)
    character(len=*), intent(in) :: tag
    type(poly), intent(in) :: p
    if (deg(p) < 0) then
      write (*, '(a,": (unallocated)")') tag
    else
      write (*, '(a,": deg ",i0," [",100(f8.2))', advance='no') tag, deg(p), p%a
      write (*, '(" ]")')
    end if
  end subroutine show
end module poly_mod

program polynomials
  use poly_mod
  implicit none
  type(poly) :: p, q, r, s, basis(4)
  real(8) :: x, root
  integer :: i, it

  p = make((/ 1d0, -3d0, 2d0 /))          ! 2x^2 - 3x + 1
  q = make((/ -1d0, 1d0 /))               ! x - 1
  call show('p', p)
  call show('q', q)
  r = p + q
  call show('p+q', r)
  s = p * q
  call show('p*q', s)
  call show('dp', deriv(p))
  call show('d(p*q)', deriv(s))
  call show('ddd q', deriv(deriv(q)))
  write (*, '(a,3f10.4)') 'p(0), p(1), p(2.5):', peval(p, 0d0), peval(p, 1d0), peval(p, 2.5d0)

  ! r is a deep copy: changing it does not touch p
  r = p
  r%a(0) = 100d0
  call show('r changed', r)
  call show('p kept', p)

  ! Newton on s = p*q from x = 0.3
  x = 0.3d0
  do it = 1, 30
    root = x - peval(s, x) / peval(deriv(s), x)
    if (abs(root - x) < 1d-13) exit
    x = root
  end do
  write (*, '(a,f12.8)') 'newton root', root

  ! Legendre polynomials by recurrence in an array of polys
  basis(1) = make((/ 1d0 /))
  basis(2) = make((/ 0d0, 1d0 /))
  do i = 2, 3
    basis(i + 1) = (make((/ 0d0, dble(2 * i - 1) / i /)) * basis(i)) + &
                   (make((/ -dble(i - 1) / i /)) * basis(i - 1))
  end do
  do i = 1, 4
    call show('P', basis(i))
  end do
  write (*, '(a,4f8.4)') 'P_k(0.5)', (peval(basis(i), 0.5d0), i = 1, 4)
  write (*, '(a,4l2)') 'allocated', (allocated(basis(i)%a), i = 1, 4)
  deallocate(basis(2)%a)
  call show('basis(2)', basis(2))
  basis(2) = basis(4)
  call show('basis(2) again', basis(2))
end program polynomials
