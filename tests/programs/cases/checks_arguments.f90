! Argument checks (-Ha): each call whose actual arguments do not agree
! with the called procedure's dummies is reported at the callee's entry
! with the call's line, and the run goes on.
program checks_arguments
  implicit none
  real :: a(10), b(20)
  integer :: k, f
  external f
  a = 1.0
  b = 2.0
  k = 3
  call takes_integer(1.0)
  call takes_integer(k)
  call takes_one(1, 2)
  call may_assign(5)
  call may_assign(k)
  call takes_twenty(a)
  call takes_twenty(b)
  k = f(k)
  print *, 'done'
end program checks_arguments

subroutine takes_integer(i)
  integer :: i
  if (i == 3) print *, 'integer', i
end subroutine takes_integer

subroutine takes_one(i)
  integer :: i
  print *, 'one', i
end subroutine takes_one

subroutine may_assign(i)
  integer :: i
  if (i > 10) i = 2
  print *, 'may assign', i
end subroutine may_assign

subroutine takes_twenty(x)
  real :: x(20)
  print *, 'twenty', x(1)
end subroutine takes_twenty

subroutine f(i)
  integer :: i
  print *, 'f', i
end subroutine f
