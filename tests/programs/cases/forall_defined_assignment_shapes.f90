! Defined assignments inside FORALL to sections whose shape is known only
! at run time, their right sides reading the variable: in WHERE inside
! FORALL (a crossing construct with ELSEWHERE among them), sections of a
! bound not constant and CHARACTER sections. Every index value's right
! side is read before the first call (gfortran reads what earlier calls
! defined; the expected values are those of all reads first).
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
program forall_defined_assignment_shapes
  use fsdef
  implicit none
  type(t) :: y(6), z(3, 4)
  type(c) :: w(6)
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
end program forall_defined_assignment_shapes
