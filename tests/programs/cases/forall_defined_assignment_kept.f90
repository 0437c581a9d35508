! Defined assignments inside FORALL whose right sides or subscripts may
! read the variable: every index value's right side and subscripts are
! evaluated before the first call (gfortran reads there what earlier
! calls defined; the expected values are those of all reads first).
! CHARACTER right sides of constant length, derived-type values that are
! no variable, array sections as variables, subscripts reading the
! variable, and defined assignments in WHERE inside FORALL.
module fkdef
  implicit none
  type t
    integer :: v
  end type t
  type c
    character(len=4) :: s
  end type c
  interface assignment(=)
    module procedure set, setc, sett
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
    a%s = s // repeat('.', 4 - min(4, len(s)))
  end subroutine setc
  elemental subroutine sett(a, b)
    type(c), intent(out) :: a
    type(t), intent(in) :: b
    write (a%s, '(i4)') b%v
  end subroutine sett
  elemental function mk(s) result(r)
    character(len=*), intent(in) :: s
    type(t) :: r
    r%v = ichar(s(1:1))
  end function mk
end module fkdef
program forall_defined_assignment_kept
  use fkdef
  implicit none
  type(t) :: x(5), z(2, 3), y(6)
  type(c) :: w(5)
  integer :: i, r(2, 3)
  w%s = (/ 'aaaa', 'bbbb', 'cccc', 'dddd', 'eeee' /)
  forall (i = 1:5) w(i) = w(6 - i)%s
  print '(5(a,1x))', w%s
  forall (i = 1:5, i /= 3) w(i) = w(6 - i)%s(2:3) // 'z'
  print '(5(a,1x))', w%s
  forall (i = 1:5) w(i) = w(6 - i)%s(1:2)
  print '(5(a,1x))', w%s
  forall (i = 1:4) w(i) = t(ichar(w(i + 1)%s(1:1)))
  print '(5(a,1x))', w%s
  forall (i = 2:5) w(i) = mk(w(i - 1)%s)
  print '(5(a,1x))', w%s
  z%v = reshape((/ 11, 21, 12, 22, 13, 23 /), (/ 2, 3 /))
  forall (i = 1:2) z(i, :) = z(3 - i, :)%v
  print *, z%v
  forall (i = 1:2) z(i, 2:3) = z(3 - i, 1)%v + i
  print *, z%v
  x%v = (/ 2, 3, 4, 5, 1 /)
  forall (i = 1:5) x(x(i)%v) = i
  print *, x%v
  x%v = (/ 5, 4, 3, 2, 1 /)
  forall (i = 1:5, x(i)%v > 1) x(x(i)%v - 1) = x(i)%v * 10
  print *, x%v
  z%v = reshape((/ 2, 1, 3, 4, 5, 6 /), (/ 2, 3 /))
  forall (i = 1:2) z(z(i, 1)%v, :) = z(i, :)%v * 10 + i
  print *, z%v
  r = reshape((/ 1, 1, 0, 0, 1, 1 /), (/ 2, 3 /))
  z%v = reshape((/ 1, 4, 2, 5, 3, 6 /), (/ 2, 3 /))
  forall (i = 1:2)
    where (r(i, :) > 0) z(i, :) = z(i, :)%v + 100 * i
  end forall
  print *, z%v
  forall (i = 1:2)
    where (z(i, :)%v > 100) z(i, :) = z(3 - i, :)%v
  end forall
  print *, z%v
  forall (i = 1:2)
    where (r(i, :) > 0)
      z(i, :) = r(i, :)
    elsewhere
      z(i, :) = z(3 - i, :)%v
    end where
  end forall
  print *, z%v
end program forall_defined_assignment_kept
