! Defined assignments inside FORALL to sections whose shape is known only
! at run time, their right sides reading the variable: in WHERE inside
! FORALL (a crossing construct with ELSEWHERE among them), sections of a
! bound not constant and CHARACTER sections. Every index value's right
! side is read before the first call (gfortran reads what earlier calls
! defined; the expected values are those of all reads first). A PURE
! subroutine of array arguments that is not ELEMENTAL takes the kept
! section; a COMPLEX right side is kept.
module fsdef
  implicit none
  type t
    integer :: v
  end type t
  type c
    character(len=3) :: s
  end type c
  interface assignment(=)
    module procedure set, setc
  end interface
contains
  elemental subroutine set(a, i)
    type(t), intent(out) :: a
    integer, intent(in) :: i
    a%v = i * 3
  end subroutine set
  elemental subroutine setc(a, s)
    type(c), intent(out) :: a
    character(len=*), intent(in) :: s
    a%s = s
  end subroutine setc
end module fsdef
module fsnm
  implicit none
  type tn
    integer :: v
  end type tn
  interface assignment(=)
    module procedure seta, setz
  end interface
contains
  pure subroutine seta(a, b)
    type(tn), intent(out) :: a(:)
    integer, intent(in) :: b(:)
    a%v = b * 3 + size(b)
  end subroutine seta
  pure subroutine setz(a, b)
    type(tn), intent(out) :: a
    complex, intent(in) :: b
    a%v = int(real(b)) * 10 + int(aimag(b))
  end subroutine setz
end module fsnm
program forall_da_shapes
  use fsdef
  use fsnm
  implicit none
  type(t) :: y(6), z(3, 4)
  type(c) :: w(6)
  type(tn) :: zn(2, 3), xn(4)
  integer :: i, n, k(6)
  k = (/ 1, 0, 1, 1, 0, 1 /)
  y%v = (/ 1, 2, 3, 4, 5, 6 /)
  forall (i = 1:2)
    where (k(3 * i - 2:3 * i) > 0) y(3 * i - 2:3 * i) = y(3 * i - 2:3 * i)%v + 100 * i
  end forall
  print *, y%v
  forall (i = 1:2)
    where (y(3 * i - 2:3 * i)%v > 100) y(3 * i - 2:3 * i) = y(7 - 3 * i:9 - 3 * i)%v
  end forall
  print *, y%v
  forall (i = 1:2)
    where (k(3 * i - 2:3 * i) > 0)
      y(3 * i - 2:3 * i) = k(3 * i - 2:3 * i)
    elsewhere
      y(3 * i - 2:3 * i) = y(4 - 3 * i + 3:6 - 3 * i + 3)%v
    end where
  end forall
  print *, y%v
  n = 3
  z%v = reshape((/ (i, i = 1, 12) /), (/ 3, 4 /))
  forall (i = 1:3) z(i, 1:n) = z(4 - i, 2:n + 1)%v
  print *, z%v
  forall (i = 1:3) z(i, 1:i) = z(i, 4:5 - i:-1)%v + z(4 - i, 1)%v
  print *, z%v
  w%s = (/ 'ab ', 'cd ', 'ef ', 'gh ', 'ij ', 'kl ' /)
  forall (i = 1:2) w(3 * i - 2:3 * i) = w(7 - 3 * i:9 - 3 * i)%s(2:3) // '+'
  print '(6(a,1x))', w%s
  zn%v = reshape((/ 11, 21, 12, 22, 13, 23 /), (/ 2, 3 /))
  forall (i = 1:2) zn(i, :) = zn(3 - i, :)%v
  print *, zn%v
  n = 2
  forall (i = 1:2) zn(i, 1:n) = zn(3 - i, n:1:-1)%v
  print *, zn%v
  xn%v = (/ 1, 2, 3, 4 /)
  forall (i = 1:4) xn(i) = cmplx(xn(5 - i)%v, i)
  print *, xn%v
end program forall_da_shapes
