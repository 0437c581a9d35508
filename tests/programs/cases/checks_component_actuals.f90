! Argument checks (-Ha) of component actuals: each is described by its
! kind and type (it has no name in the messages), so a wrong type, an
! array for a scalar and a short CHARACTER are reported at the callee's
! entry, and components that agree are silent.
module holders
  implicit none
  type holder
    real :: x
    integer :: v(4)
    character(len=3) :: s
  end type holder
end module holders

program checks_component_actuals
  use holders
  implicit none
  type(holder) :: h
  h%x = 1.5
  h%v = (/ 1, 2, 3, 4 /)
  h%s = 'abc'
  call takes_integer(h%x)
  call takes_integer(h%v(3))
  call takes_array(h%v)
  call takes_array(h%v(2:3))
  call takes_integer(h%v)
  call takes_long(h%s)
  call takes_short(h%s(1:2))
  print *, 'done'
end program checks_component_actuals

subroutine takes_integer(i)
  integer :: i
  if (i == 3) print *, 'integer', i
end subroutine takes_integer

subroutine takes_array(k)
  integer :: k(2)
  print *, 'array', k(1)
end subroutine takes_array

subroutine takes_long(c)
  character(len=5) :: c
  print *, 'long ', c(1:3)
end subroutine takes_long

subroutine takes_short(c)
  character(len=2) :: c
  print *, 'short ', c
end subroutine takes_short
