! Defined assignments inside FORALL and WHERE of other forms: an INTEGER
! variable from LOGICAL, a CHARACTER right side, a PURE subroutine that is
! not ELEMENTAL, a FORALL mask and a WHERE mask reading the variable, an
! elemental function's value; an INTEGER component of the variable as the
! right side is read before the calls; WHERE with an INTEGER variable from
! LOGICAL.
module em
  implicit none
  type t
    integer :: v
  end type
  type c
    character(len=4) :: s
  end type
  interface assignment(=)
    module procedure seti, setl, setc, setp
  end interface
contains
  elemental subroutine seti(a, i)
    type(t), intent(out) :: a
    integer, intent(in) :: i
    a%v = i * 3
  end subroutine
  elemental subroutine setl(i, l)
    integer, intent(out) :: i
    logical, intent(in) :: l
    i = merge(1, 0, l)
  end subroutine
  elemental subroutine setc(a, s)
    type(c), intent(out) :: a
    character(len=*), intent(in) :: s
    a%s = s
  end subroutine
  pure subroutine setp(a, r)
    type(t), intent(out) :: a
    real, intent(in) :: r
    a%v = int(r) + 1000
  end subroutine
  elemental integer function f(i)
    integer, intent(in) :: i
    f = i + 50
  end function
end module
program defined_assignment_forms
  use em
  implicit none
  type(t) :: x(6)
  type(c) :: w(4)
  character(len=4) :: names(4)
  integer :: i, k(6)
  logical :: l(6)
  k = (/ (i, i = 1, 6) /)
  l = k > 3
  forall (i = 1:6) k(i) = l(7 - i)
  print *, k
  k = (/ (i, i = 1, 6) /)
  names = (/ 'ab  ', 'cd  ', 'ef  ', 'gh  ' /)
  w%s = '----'
  where (k(1:4) /= 2) w = names
  print *, w%s
  forall (i = 1:6) x(i) = real(i) * 2.5
  print *, x%v
  x%v = k
  forall (i = 1:6, x(i)%v > 3) x(i) = 0
  print *, x%v
  where (x%v > 2) x = f(k)
  print *, x%v
  forall (i = 1:4, w(i)%s /= 'ef') w(i) = names(5 - i)
  print *, w%s
  x%v = k
  x = x(6:1:-1)%v
  print *, x%v
  where (x%v > 9) x = x(6:1:-1)%v
  print *, x%v
  l = mod(k, 2) == 0
  where (k > 2) k = l
  print *, k
  where (k > 0)
    k = .true.
  elsewhere
    k = .false.
  end where
  print *, k
end program defined_assignment_forms
