! Vector-subscripted and parenthesised derived-type arrays as actual
! arguments: a copy of the elements passed to explicit-shape and
! assumed-shape dummies.
program vector_derived_actuals
  type t
    integer :: a
    character(3) :: n
  end type
  type(t) :: x(6)
  integer :: i, v(2)
  x = (/ (t(i, 'n' // achar(48+i) // 'x'), i = 1, 6) /)
  v = (/ 6, 2 /)
  call q(x(v))
  call q(x((/ 1, 5 /)))
  call r(x(v))
  call q((x(2:3)))
  call q((x(1:5:4)))
contains
  subroutine q(y)
    type(t) :: y(2)
    print '(I3,1X,A,I3,1X,A)', y
  end subroutine
  subroutine r(y)
    type(t), intent(in) :: y(:)
    print '(2I4)', size(y), y(1)%a + y(2)%a
  end subroutine
end program
