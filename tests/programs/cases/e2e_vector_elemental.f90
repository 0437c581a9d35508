! Vectors of a derived type: elemental defined operators and an elemental
! subroutine on arrays and sections, a REAL pointer to a component section,
! a generic SWAP, CHARACTER array substrings and intrinsics.
module vec_mod
  implicit none
  private
  public :: vec3, operator(+), operator(-), operator(*), operator(.dot.), norm, assignment(=), scale_all, swap
  type vec3
    real :: x = 0, y = 0, z = 0
  end type vec3
  interface operator(+)
    module procedure vadd
  end interface
  interface operator(-)
    module procedure vsub, vneg
  end interface
  interface operator(*)
    module procedure smul, muls
  end interface
  interface operator(.dot.)
    module procedure vdot
  end interface
  interface assignment(=)
    module procedure from_array
  end interface
  interface swap
    module procedure swap_v, swap_i, swap_c
  end interface
contains
  elemental function vadd(a, b) result(c)
    type(vec3), intent(in) :: a, b
    type(vec3) :: c
    c%x = a%x + b%x; c%y = a%y + b%y; c%z = a%z + b%z
  end function vadd
  elemental function vsub(a, b) result(c)
    type(vec3), intent(in) :: a, b
    type(vec3) :: c
    c%x = a%x - b%x; c%y = a%y - b%y; c%z = a%z - b%z
  end function vsub
  elemental function vneg(a) result(c)
    type(vec3), intent(in) :: a
    type(vec3) :: c
    c%x = -a%x; c%y = -a%y; c%z = -a%z
  end function vneg
  elemental function smul(s, a) result(c)
    real, intent(in) :: s
    type(vec3), intent(in) :: a
    type(vec3) :: c
    c%x = s*a%x; c%y = s*a%y; c%z = s*a%z
  end function smul
  elemental function muls(a, s) result(c)
    type(vec3), intent(in) :: a
    real, intent(in) :: s
    type(vec3) :: c
    c = smul(s, a)
  end function muls
  elemental real function vdot(a, b)
    type(vec3), intent(in) :: a, b
    vdot = a%x*b%x + a%y*b%y + a%z*b%z
  end function vdot
  elemental real function norm(a)
    type(vec3), intent(in) :: a
    norm = sqrt(a .dot. a)
  end function norm
  subroutine from_array(v, a)
    type(vec3), intent(out) :: v
    real, intent(in) :: a(3)
    v%x = a(1); v%y = a(2); v%z = a(3)
  end subroutine from_array
  elemental subroutine scale_all(v, f)
    type(vec3), intent(inout) :: v
    real, intent(in) :: f
    v = v * f
  end subroutine scale_all
  subroutine swap_v(a, b)
    type(vec3), intent(inout) :: a, b
    type(vec3) :: t
    t = a; a = b; b = t
  end subroutine swap_v
  subroutine swap_i(a, b)
    integer, intent(inout) :: a, b
    integer :: t
    t = a; a = b; b = t
  end subroutine swap_i
  subroutine swap_c(a, b)
    character(len=*), intent(inout) :: a, b
    character(len=len(a)) :: t
    t = a; a = b; b = t
  end subroutine swap_c
end module vec_mod

program vectors
  use vec_mod
  implicit none
  type(vec3), target :: pts(6)
  type(vec3) :: c, d
  real, pointer :: xs(:)
  real :: w(6), dots(6)
  integer :: i, j, k
  character(len=8) :: names(4), s1, s2
  character(len=3) :: tags(4)

  do i = 1, 6
    pts(i) = (/ real(i), real(i*i) / 10.0, real(7 - i) /)
  end do
  c = (/ 1.0, 1.0, 1.0 /)
  pts(2:5) = pts(2:5) + c
  pts = 0.5 * pts - (-c)
  dots = pts .dot. c
  write (*, '(6F8.3)') dots
  write (*, '(6F8.3)') norm(pts)
  xs => pts(1:6:2)%y
  write (*, '(A,I0,3F8.3)') 'xs ', size(xs), xs
  xs = xs * 100
  write (*, '(6F8.2)') pts%y
  w = (/ (real(i), i = 1, 6) /)
  call scale_all(pts, w)
  write (*, '(6F8.2)') pts%x
  call scale_all(pts(1:3), 2.0)
  write (*, '(6F8.2)') pts%z
  d = pts(1)
  call swap(d, pts(6))
  write (*, '(3F8.2,1X,3F8.2)') d, pts(6)
  j = 3; k = 9
  call swap(j, k)
  s1 = 'left'; s2 = 'right'
  call swap(s1, s2)
  write (*, '(2I3,1X,A,1X,A)') j, k, trim(s1), trim(s2)

  names = (/ 'alpha   ', 'beta    ', 'gamma   ', 'delta   ' /)
  tags = names(:)(2:4)
  write (*, '(4(A,1X))') tags
  names(2:4)(1:1) = (/ 'B', 'G', 'D' /)
  write (*, '(4(A,"/"))') (trim(names(i)), i = 1, 4)
  names = names(4:1:-1)
  write (*, '(4A8)') names
  names(1)(3:6) = names(1)(1:4)
  write (*, '(A)') names(1)
  write (*, '(4I3)') len_trim(names), index(names, 'a'), scan(names, 'mt'), verify(names, 'Daelt ')
  write (*, '(4A)') adjustr(names)
  write (*, '(L1,1X,L1)') any(names == 'Gamma'), all(len_trim(names) >= 4)
  i = maxloc(len_trim(names), dim=1)
  write (*, '(A,I0,1X,A)') 'longest ', i, names(i)
end program vectors
