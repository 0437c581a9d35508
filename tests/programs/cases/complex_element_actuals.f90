! Array elements and components passed as actual arguments: the callee's
! stores reach the caller's storage for COMPLEX of each kind as for other types.
module cea_m
  implicit none
  type :: holder
    complex :: z(3)
    complex :: c
  end type
  type :: cell
    complex(8) :: z
  end type
  type :: pt
    integer :: i
    real :: r
  end type
contains
  subroutine twice4(w)
    complex, intent(inout) :: w
    w = w * 2
  end subroutine
  subroutine set8(w)
    complex(8), intent(out) :: w
    w = (7.0d0, -7.0d0)
  end subroutine
  subroutine twice16(w)
    complex(16), intent(inout) :: w
    w = w * 2
  end subroutine
  complex function bump(w)
    complex, intent(inout) :: w
    w = w + (10.0, 10.0)
    bump = w
  end function
  real(8) function bump8(w)
    complex(8), intent(inout) :: w
    w = w + (1.0d0, 1.0d0)
    bump8 = real(w)
  end function
  subroutine pair_explicit(w)
    complex :: w(2)
    w = (5.0, 6.0)
  end subroutine
  subroutine pair_assumed(w, n)
    integer :: n
    complex(8) :: w(*)
    w(1:n) = (8.0d0, 9.0d0)
  end subroutine
  subroutine others(r, i, s, p)
    real, intent(inout) :: r
    integer, intent(out) :: i
    character(*), intent(inout) :: s
    type(pt), intent(inout) :: p
    r = r + 1.0
    i = 42
    s = 'xy'
    p%i = p%i + 1
    p%r = -p%r
  end subroutine
end module

program complex_element_actuals
  use cea_m
  implicit none
  complex :: a(4), b(2, 3), v
  complex(8) :: d(3), e(2, 2)
  complex(16) :: q(3), q2(2, 2)
  type(holder) :: h, hs(2)
  type(cell) :: cs(3)
  real :: x, y, rr(3)
  integer :: i, j, k, ii(3)
  character(4) :: ss(2)
  type(pt) :: ps(2)
  real(8) :: t8
  i = 2; j = 3; k = 1
  a = (1.0, 2.0); b = (1.0, 1.0); d = (1.0d0, 2.0d0); e = (3.0d0, 4.0d0)
  q = (1.0_16, 2.0_16); q2 = (0.5_16, 0.25_16)
  ! COMPLEX(4), (8), (16): 1-D and 2-D elements, variable subscripts
  call twice4(a(i))
  call twice4(a(i + 1))
  call ext4(a(4))
  call inner(a(1))
  call twice4(b(i, j))
  call ext4(b(k, 2))
  call set8(d(i))
  call set8(e(k, i))
  call twice16(q(j))
  call twice16(q2(i, k))
  print '(a, 8f6.1)', 'c4 1-D ', a
  print '(a, 12f6.1)', 'c4 2-D ', b
  print '(a, 6f6.1)', 'c8 1-D ', d
  print '(a, 8f6.1)', 'c8 2-D ', e
  print '(a, 6f6.1)', 'c16 1-D', q
  print '(a, 8f6.2)', 'c16 2-D', q2
  ! components: an element of an array component, a component of an element, a scalar component
  h%z = (1.0, 1.0); h%c = (2.0, 3.0)
  hs(1)%z = (0.0, 1.0); hs(2)%z = (1.0, 0.0); hs%c = (4.0, 4.0)
  cs = cell((1.0d0, 1.0d0))
  call twice4(h%z(i))
  call twice4(h%c)
  call twice4(hs(i)%z(j))
  call ext4(hs(k)%c)
  call set8(cs(i)%z)
  print '(a, 8f6.1)', 'comp   ', h%z, h%c
  print '(a, 8f6.1)', 'comps  ', hs(1)%z, hs(1)%c
  print '(a, 8f6.1)', '       ', hs(2)%z, hs(2)%c
  print '(a, 6f6.1)', 'cells  ', cs
  ! function references
  a = (1.0, 2.0); d = (1.0d0, 2.0d0)
  v = bump(a(i)) + bump(h%z(k))
  t8 = bump8(d(j)) + bump8(cs(k)%z)
  print '(a, 12f6.1)', 'funcs  ', v, a, h%z(1)
  print '(a, 9f6.1)', '       ', t8, d, cs(1)%z
  ! sequence association: the callee writes two elements from the one passed
  a = (0.0, 0.0); d = (0.0d0, 0.0d0)
  call pair_explicit(a(i))
  call pair_assumed(d(i), 2)
  call ext_pair(h%z(i))
  print '(a, 8f6.1)', 'seq    ', a
  print '(a, 6f6.1)', '       ', d
  print '(a, 6f6.1)', '       ', h%z
  ! values, not variables: the callee changes a copy
  a = (1.0, 2.0); x = 3.0; y = 4.0
  call ext4((a(i)))
  call ext4(cmplx(x, y))
  call ext4(a(i) + 0)
  v = (5.0, 5.0)
  call ext4((v))
  print '(a, 8f6.1, 4f6.1)', 'values ', a, x, y, v
  ! other types
  rr = 1.0; ii = 0; ss = 'abcd'; ps = pt(1, 2.0)
  call others(rr(i), ii(j), ss(k), ps(i))
  call ext_real(rr(j))
  print '(a, 3f6.1, 3i4, 1x, a, 1x, a, 2(i4, f6.1))', 'others ', rr, ii, ss(1), ss(2), ps
contains
  subroutine inner(w)
    complex :: w
    w = conjg(w) + (0.5, 0.0)
  end subroutine
end program

subroutine ext4(w)
  complex :: w
  w = w * (0.0, 1.0)
end subroutine

subroutine ext_pair(w)
  complex :: w(2)
  w(1) = (-1.0, -2.0)
  w(2) = (-3.0, -4.0)
end subroutine

subroutine ext_real(r)
  real :: r
  r = r * 10
end subroutine
