! Undefined-value checks of components (-Hsu): a structure local starts
! undefined; reading a component never assigned is reported with the
! whole reference spelled out, a component assigned is silent, a
! structure of a type with default initialisation is not undefined, and a
! subscript out of range is reported instead of the value it would read.
module tree_parts
  implicit none
  type leaf
    real :: c
    integer :: k
  end type leaf
  type tree
    integer :: n
    type(leaf) :: b(3)
    character(len=6) :: label
  end type tree
  type counter
    integer :: m = 1
  end type counter
end module tree_parts

program checks_undefined_components
  use tree_parts
  implicit none
  type(tree) :: a
  type(leaf) :: single
  type(counter) :: d
  integer :: i, j, m
  real :: x
  character(len=3) :: s
  a%n = 2
  a%b(1)%c = 1.5
  a%b(2)%k = 7
  a%label(1:3) = 'abc'
  single%k = 4
  i = 2
  j = 4
  print *, a%n, a%b(1)%c, a%b(i)%k, a%label(1:3), single%k
  x = a%b(i)%c
  s = a%label(4:6)
  m = single%k + d%m
  x = single%c
  x = a%b(j)%c
  call look
  call look
  print *, 'done', m
end program checks_undefined_components

subroutine look
  use tree_parts
  implicit none
  type(leaf) :: t
  integer :: k
  k = t%k
  t%k = 3
  print *, 'look', t%k
end subroutine look
