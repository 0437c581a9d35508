module vec_mod
  implicit none
  private
  public :: vec, operator(+), operator(-), operator(*), operator(.dot.), &
            assignment(=), vnorm, vnew, vprint, operator(==)
  type vec
    private
    real :: x = 0.0, y = 0.0, z = 0.0
  end type vec
  interface operator(+)
    module procedure vadd
  end interface
  interface operator(-)
    module procedure vsub, vneg
  end interface
  interface operator(*)
    module procedure vscal, svscal, vcross
  end interface
  interface operator(.dot.)
    module procedure vdot
  end interface
  interface assignment(=)
    module procedure from_array, to_array
  end interface
  interface operator(==)
    module procedure veq
  end interface
  interface vprint
    module procedure vprint1, vprintn
  end interface
contains
  type(vec) function vnew(a, b, c)
    real, intent(in) :: a, b, c
    vnew%x = a; vnew%y = b; vnew%z = c
  end function vnew
  type(vec) function vadd(u, v)
    type(vec), intent(in) :: u, v
    vadd%x = u%x + v%x; vadd%y = u%y + v%y; vadd%z = u%z + v%z
  end function vadd
  type(vec) function vsub(u, v)
    type(vec), intent(in) :: u, v
    vsub = u + (-v)
  end function vsub
  type(vec) function vneg(u)
    type(vec), intent(in) :: u
    vneg%x = -u%x; vneg%y = -u%y; vneg%z = -u%z
  end function vneg
  type(vec) function vscal(u, s)
    type(vec), intent(in) :: u
    real, intent(in) :: s
    vscal%x = u%x*s; vscal%y = u%y*s; vscal%z = u%z*s
  end function vscal
  type(vec) function svscal(s, u)
    real, intent(in) :: s
    type(vec), intent(in) :: u
    svscal = vscal(u, s)
  end function svscal
  type(vec) function vcross(u, v)
    type(vec), intent(in) :: u, v
    vcross%x = u%y*v%z - u%z*v%y
    vcross%y = u%z*v%x - u%x*v%z
    vcross%z = u%x*v%y - u%y*v%x
  end function vcross
  real function vdot(u, v)
    type(vec), intent(in) :: u, v
    vdot = u%x*v%x + u%y*v%y + u%z*v%z
  end function vdot
  real function vnorm(u)
    type(vec), intent(in) :: u
    vnorm = sqrt(u .dot. u)
  end function vnorm
  subroutine from_array(v, a)
    type(vec), intent(out) :: v
    real, intent(in) :: a(3)
    v%x = a(1); v%y = a(2); v%z = a(3)
  end subroutine from_array
  subroutine to_array(a, v)
    real, intent(out) :: a(3)
    type(vec), intent(in) :: v
    a = (/ v%x, v%y, v%z /)
  end subroutine to_array
  logical function veq(u, v)
    type(vec), intent(in) :: u, v
    veq = u%x == v%x .and. u%y == v%y .and. u%z == v%z
  end function veq
  subroutine vprint1(lbl, u)
    character(len=*), intent(in) :: lbl
    type(vec), intent(in) :: u
    write(*,'(a,":",3f8.3)') lbl, u%x, u%y, u%z
  end subroutine vprint1
  subroutine vprintn(lbl, us)
    character(len=*), intent(in) :: lbl
    type(vec), intent(in) :: us(:)
    integer :: i
    do i = 1, size(us)
      write(*,'(a,"(",i0,"):",3f8.3)') lbl, i, us(i)%x, us(i)%y, us(i)%z
    end do
  end subroutine vprintn
end module vec_mod

program user_ptr_vec_ops
  use vec_mod
  implicit none
  type(vec) :: a, b, c, list(3)
  type(vec), pointer :: pv
  type(vec), target :: tv
  real :: arr(3)
  call vprint('zero', a)
  a = vnew(1.0, 2.0, 3.0)
  b = (/ 4.0, -1.0, 0.5 /)
  c = a + b * 2.0
  call vprint('c', c)
  call vprint('a-b', a - b)
  call vprint('cross', a * b)
  call vprint('neg', -(2.0 * a))
  write(*,'(a,f8.3,f8.3)') 'dot/norm', a .dot. b, vnorm(a * b)
  list(1) = a; list(2) = b; list(3) = a * b
  call vprint('list', list)
  arr = list(3)
  write(*,'(a,3f8.3)') 'arr', arr
  write(*,'(a,l2,l2)') 'eq', a == vnew(1.0, 2.0, 3.0), a == b
  pv => tv
  pv = a + a
  call vprint('tv', tv)
  list = list(3:1:-1)
  call vprint('rev', list)
end program user_ptr_vec_ops
