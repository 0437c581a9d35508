module mup_a
  implicit none
  private
  type, public :: vec
    private
    real :: x = 0, y = 0
  end type
  type hidden
    integer :: k = 7
  end type
  public :: mk, norm2v, operator(+), operator(.dot.), assignment(=), show, counter, bump, swap
  interface operator(+)
    module procedure addv
  end interface
  interface operator(.dot.)
    module procedure dotv
  end interface
  interface assignment(=)
    module procedure fromreal
  end interface
  interface swap
    module procedure swapi, swapr
  end interface
  integer, save :: counter = 0
  type(hidden), save :: hh
contains
  function mk(a, b) result(v)
    real, intent(in) :: a, b
    type(vec) :: v
    v%x = a; v%y = b
    counter = counter + 1
  end function
  function addv(a, b) result(c)
    type(vec), intent(in) :: a, b
    type(vec) :: c
    c%x = a%x + b%x; c%y = a%y + b%y
  end function
  real function dotv(a, b)
    type(vec), intent(in) :: a, b
    dotv = a%x*b%x + a%y*b%y
  end function
  subroutine fromreal(v, r)
    type(vec), intent(out) :: v
    real, intent(in) :: r
    v%x = r; v%y = r
  end subroutine
  real function norm2v(v)
    type(vec), intent(in) :: v
    norm2v = sqrt(v .dot. v)
  end function
  subroutine show(v)
    type(vec), intent(in) :: v
    print '(2f8.3,i4)', v%x, v%y, hh%k
  end subroutine
  subroutine bump()
    counter = counter + 10
    hh%k = hh%k + 1
  end subroutine
  subroutine swapi(a, b)
    integer, intent(inout) :: a, b
    integer :: t
    t = a; a = b; b = t
  end subroutine
  subroutine swapr(a, b)
    real, intent(inout) :: a, b
    real :: t
    t = a; a = b; b = t
  end subroutine
end module

module mup_b
  use mup_a, only: vec, mk, operator(.inner.) => operator(.dot.), swap, counter
  implicit none
  interface swap
    module procedure swapc
  end interface
contains
  subroutine swapc(a, b)
    character(len=*), intent(inout) :: a, b
    character(len=len(a)) :: t
    t = a; a = b; b = t
  end subroutine
  real function twice(v)
    type(vec), intent(in) :: v
    twice = 2 * (v .inner. v)
  end function
end module
program module_use_user_paths
  use mup_a, only: vec, mk, norm2v, operator(+), assignment(=), show, bump, cnt => counter
  use mup_b
  implicit none
  type(vec) :: a, b
  integer :: i, j
  real :: r, s
  character(len=3) :: c1, c2
  a = mk(3.0, 4.0)
  b = 1.5
  call show(a + b)
  print *, norm2v(a), twice(a), a .inner. b
  i = 1; j = 2; call swap(i, j); print *, i, j
  r = 1.5; s = 2.5; call swap(r, s); print *, r, s
  c1 = 'abc'; c2 = 'xyz'; call swap(c1, c2); print *, c1, ' ', c2
  call inner()
  print *, cnt, counter
  call bump()
  call show(a)
  print *, cnt
contains
  subroutine inner()
    use mup_a, only: bump
    call bump()
    cnt = cnt + 100
    a = mk(1.0, 0.0)
  end subroutine
end program
