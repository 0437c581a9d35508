! Generic procedures over INTEGER, REAL(4), REAL(8) and COMPLEX: swap,
! a scaled norm, a clamp, a describe subroutine and a generic function
! whose specifics take arrays.
module kind_generics
  implicit none
  integer, parameter :: sp = kind(1.0), dp = kind(1.0d0)
  interface swap
    module procedure swap_i, swap_s, swap_d, swap_c
  end interface
  interface norm2v
    module procedure norm_i, norm_s, norm_d, norm_c
  end interface
  interface clamp
    module procedure clamp_i, clamp_s, clamp_d
  end interface
  interface describe
    module procedure describe_i, describe_s, describe_d, describe_c
  end interface
contains
  subroutine swap_i(a, b)
    integer, intent(inout) :: a, b
    integer :: t
    t = a; a = b; b = t
  end subroutine swap_i
  subroutine swap_s(a, b)
    real(sp), intent(inout) :: a, b
    real(sp) :: t
    t = a; a = b; b = t
  end subroutine swap_s
  subroutine swap_d(a, b)
    real(dp), intent(inout) :: a, b
    real(dp) :: t
    t = a; a = b; b = t
  end subroutine swap_d
  subroutine swap_c(a, b)
    complex, intent(inout) :: a, b
    complex :: t
    t = a; a = b; b = t
  end subroutine swap_c

  real(dp) function norm_i(v)
    integer, intent(in) :: v(:)
    norm_i = sqrt(real(sum(v * v), dp))
  end function norm_i
  real(sp) function norm_s(v)
    real(sp), intent(in) :: v(:)
    norm_s = sqrt(sum(v**2))
  end function norm_s
  real(dp) function norm_d(v)
    real(dp), intent(in) :: v(:)
    norm_d = sqrt(dot_product(v, v))
  end function norm_d
  real(sp) function norm_c(v)
    complex, intent(in) :: v(:)
    norm_c = sqrt(sum(real(v * conjg(v))))
  end function norm_c

  elemental integer function clamp_i(x, lo, hi)
    integer, intent(in) :: x, lo, hi
    clamp_i = min(max(x, lo), hi)
  end function clamp_i
  elemental real(sp) function clamp_s(x, lo, hi)
    real(sp), intent(in) :: x, lo, hi
    clamp_s = min(max(x, lo), hi)
  end function clamp_s
  elemental real(dp) function clamp_d(x, lo, hi)
    real(dp), intent(in) :: x, lo, hi
    clamp_d = min(max(x, lo), hi)
  end function clamp_d

  subroutine describe_i(tag, x)
    character(len=*), intent(in) :: tag
    integer, intent(in) :: x
    write (*, '(a,": integer ",i0," huge ",i0)') tag, x, huge(x)
  end subroutine describe_i
  subroutine describe_s(tag, x)
    character(len=*), intent(in) :: tag
    real(sp), intent(in) :: x
    write (*, '(a,": real(4) ",es14.6," digits ",i0)') tag, x, digits(x)
  end subroutine describe_s
  subroutine describe_d(tag, x)
    character(len=*), intent(in) :: tag
    real(dp), intent(in) :: x
    write (*, '(a,": real(8) ",es22.14," digits ",i0)') tag, x, digits(x)
  end subroutine describe_d
  subroutine describe_c(tag, x)
    character(len=*), intent(in) :: tag
    complex, intent(in) :: x
    write (*, '(a,": complex (",f8.3,",",f8.3,") abs ",f8.4)') tag, x, abs(x)
  end subroutine describe_c
end module kind_generics

program generic_kinds
  use kind_generics
  implicit none
  integer :: i1, i2, iv(4)
  real(sp) :: s1, s2, sv(3)
  real(dp) :: d1, d2, dv(5)
  complex :: c1, c2, cv(2)

  i1 = 3; i2 = -8
  s1 = 1.5; s2 = 2.25
  d1 = 1d0/3d0; d2 = 2d0**40
  c1 = (1.0, -2.0); c2 = (0.5, 4.0)
  call swap(i1, i2)
  call swap(s1, s2)
  call swap(d1, d2)
  call swap(c1, c2)
  call describe('i1', i1)
  call describe('s1', s1)
  call describe('d1', d1)
  call describe('d2', d2)
  call describe('c1', c1)
  call describe('c2', c2)

  iv = (/ 1, 2, 3, 4 /)
  sv = (/ 3.0, 4.0, 12.0 /)
  dv = (/ (dble(i1) * 0.5d0, i1 = 1, 5) /)
  cv = (/ (3.0, 4.0), (0.0, 12.0) /)
  write (*, '(a,f12.8)') 'norm int  ', norm2v(iv)
  write (*, '(a,f12.6)') 'norm r4   ', norm2v(sv)
  write (*, '(a,f16.12)') 'norm r8   ', norm2v(dv)
  write (*, '(a,f12.6)') 'norm cplx ', norm2v(cv)
  write (*, '(a,f12.6)') 'norm sect ', norm2v(sv(2:3))
  write (*, '(a,f12.6)') 'norm expr ', norm2v(2.0_sp * sv)

  iv = clamp((/ -5, 0, 7, 12 /), 0, 10)
  write (*, '(a,4i4)') 'clamp int ', iv
  sv = clamp(sv, 3.5, 10.0)
  write (*, '(a,3f7.2)') 'clamp r4  ', sv
  dv = clamp(dv, 1d0, 2d0)
  write (*, '(a,5f7.3)') 'clamp r8  ', dv
  write (*, '(a,f7.3)') 'clamp sc  ', clamp(-1d0, 0d0, 1d0)
  call describe('clamped', clamp(42, -1, 9))
end program generic_kinds
