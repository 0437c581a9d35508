! Undefined-value checks (-Hu) of whole structures read: an output item,
! an assignment's right side, an element, a section or a whole array of
! structures, and a chain ending in a structure, each tested by its
! components (an array component whole, a nested structure's in turn;
! POINTER components left out, defaults kept); one fully defined is silent.
module structure_reads
  implicit none
  type leaf
    real :: c
    character(len=4) :: w
  end type leaf
  type node
    integer :: n = 7
    type(leaf) :: b(2)
    integer :: k(2)
    real, pointer :: p => null()
  end type node
  type pair
    integer :: i
    real :: r(2)
  end type pair
end module structure_reads

subroutine s
  use structure_reads
  implicit none
  type(pair) :: p1, p2, a(3), e(3)
  type(node) :: t1
  type(leaf) :: l1
  p1%i = 1
  p1%r(1) = 2.0
  print *, p1%i
  print *, p1
  p1%r(2) = 3.0
  p2 = p1
  print *, p2
  a(1) = p1
  a(2) = p1
  print *, a(2)
  print *, a(1:2)
  print *, a(2:3)
  e = a
  t1%b(1)%c = 1.0
  t1%b(1)%w = 'abcd'
  l1 = t1%b(1)
  print *, l1
  l1 = t1%b(2)
  t1%b(2) = l1
  t1%k = 4
  print *, t1%n, t1%k
  call show(t1%b(1)%c)
contains
  subroutine show(x)
    real, intent(in) :: x
    print *, x
  end subroutine show
end subroutine s

program undefined_structures
  call s
  print *, 'done'
end program undefined_structures
