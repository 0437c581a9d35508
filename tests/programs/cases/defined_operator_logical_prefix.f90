! Defined operators spelled as abbreviations of TRUE and FALSE (.t., .f., .tr.):
! named in PUBLIC and ONLY lists and used unary and binary, they are operators
! where they are visible.
module tm
  implicit none
  private
  public :: operator(.t.), operator(.f.), operator(.tr.)
  interface operator(.t.)
    module procedure neg
  end interface
  interface operator(.f.)
    module procedure twice
  end interface
  interface operator(.tr.)
    module procedure plus
  end interface
contains
  integer function neg(a)
    integer, intent(in) :: a
    neg = -a
  end function
  integer function twice(a, b)
    integer, intent(in) :: a, b
    twice = 2 * a + b
  end function
  integer function plus(a, b)
    integer, intent(in) :: a, b
    plus = a + b
  end function
end module
program p
  use tm, only: operator(.t.), operator(.f.), operator(.tr.)
  implicit none
  logical :: q
  write (*, '(i4)') .t. 4
  write (*, '(i4)') 3 .f. 4
  write (*, '(i4)') .t. (3 .tr. 4)
  write (*, '(i4)') 1 .tr. .t. 5
  q = .true. .or. .false.
  write (*, '(l2)') q
end program
