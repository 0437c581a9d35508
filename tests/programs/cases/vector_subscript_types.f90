! A vector subscript must be an INTEGER array: REAL, COMPLEX, LOGICAL,
! CHARACTER and derived-type ones are refused (a REAL, a CHARACTER or a
! derived-type one stopped FE3 with internal error 3001).
program vector_subscript_types
  type item
    integer :: q
  end type
  real :: a(10), r(2)
  complex :: c(2)
  logical :: l(2)
  integer :: k(2)
  character(len=2) :: s(2)
  type(item) :: t(2)
  k = (/ 1, 2 /)
  r = 1.0
  c = (1.0, 0.0)
  l = .true.
  s = 'ab'
  t = item(1)
  a(k) = 1.0
  a(r) = 2.0
  print *, a(c)
  a(l) = 3.0
  a(2.0) = 4.0
  a(s) = 5.0
  print *, a(t)
end program
