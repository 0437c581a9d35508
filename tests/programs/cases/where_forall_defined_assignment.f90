! Elemental defined assignments (from INTEGER and from the type) inside
! WHERE call the subroutine for the elements whose mask is true (masked
! and unmasked ELSEWHERE, nested constructs, sections, a run-time shape,
! a right side overlapping the variable); inside FORALL once per active
! index value, every right side evaluated before any call when it may
! read the variable (gfortran reads there what earlier calls defined; the
! expected values are those of all right sides read first); array
! sections as FORALL variables. Outside WHERE an overlapping right side is
! read before the calls too.
module wfdef
  implicit none
  type t
    integer :: v
  end type
  interface assignment(=)
    module procedure seti, sett
  end interface
contains
  elemental subroutine seti(a, i)
    type(t), intent(out) :: a
    integer, intent(in) :: i
    a%v = i * 3
  end subroutine
  elemental subroutine sett(a, b)
    type(t), intent(out) :: a
    type(t), intent(in) :: b
    a%v = b%v + 100
  end subroutine
end module
program where_forall_defined_assignment
  use wfdef
  implicit none
  type(t) :: x(6), y(6), z(2, 3), s(8)
  type(t), allocatable :: a(:, :)
  integer :: i, j, n, k(6), m(3, 4)
  k = (/ (i, i = 1, 6) /)
  x%v = -1
  where (k > 2) x = k
  print *, x%v
  where (k > 4)
    x = 7
  elsewhere (k > 2)
    x = k + 10
  elsewhere
    x = 0
  end where
  print *, x%v
  y%v = k
  where (mod(k, 2) == 0)
    x = y
  elsewhere
    x = y(6:1:-1)
  end where
  print *, x%v
  where (x%v > 104) x = x(6:1:-1)
  print *, x%v
  s%v = 0
  where ((/ (i, i = 1, 4) /) > 2) s(2:8:2) = (/ 5, 6, 7, 8 /)
  where (s(1:4)%v == 0)
    s(5:8) = 1
  end where
  print *, s%v
  n = 3
  allocate(a(n, 4))
  a%v = 0
  m = reshape((/ (i, i = 1, 12) /), (/ 3, 4 /))
  where (m > 4)
    where (m < 9)
      a = m
    elsewhere
      a = 1
    end where
  end where
  print *, a%v
  z%v = 0
  forall (i = 1:2, j = 1:3, i /= j) z(i, j) = 10 * i + j
  print *, z%v
  forall (i = 1:3, j = 1:4, m(i, j) > 6) a(i, j) = -m(i, j)
  print *, a%v
  x%v = k
  forall (i = 1:6) x(i) = x(7 - i)%v
  print *, x%v
  forall (i = 1:2, j = 1:3, z(i, j)%v > 12) z(i, j) = z(3 - i, 4 - j)
  print *, z%v
  forall (i = 2:6)
    x(i) = x(i - 1)
    x(i - 1) = i
  end forall
  print *, x%v
  x = x(6:1:-1)
  print *, x%v
  forall (i = 1:2) s(4 * i - 3:4 * i) = k(1:4) * i
  print *, s%v
  forall (i = 1:2, i /= 1) s(4 * i - 2:4 * i) = y(1:3)
  print *, s%v
  forall (i = 1:2) s(4 * i - 3:4 * i) = y(3:6)%v + i
  forall (i = 1:6) y(i) = s(i + 2)%v
  print *, s%v, y%v
end program
