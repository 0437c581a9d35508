! POINTER results of a type with allocatable components: a new target, a
! target among a TARGET dummy's elements and an array of new targets,
! read through pointers and copied deep by an assignment.
module prac_mod
  implicit none
  type bag
    integer :: n
    integer, allocatable :: v(:)
  end type bag
contains
  function make(k) result(r)
    integer, intent(in) :: k
    type(bag), pointer :: r
    integer :: i
    allocate (r)
    r%n = k
    allocate (r%v(k))
    do i = 1, k
      r%v(i) = i * i
    end do
  end function make
  function pick(b, k) result(r)
    type(bag), intent(in), target :: b(:)
    integer, intent(in) :: k
    type(bag), pointer :: r
    r => b(k)
  end function pick
  function many(k) result(r)
    integer, intent(in) :: k
    type(bag), pointer :: r(:)
    integer :: i
    allocate (r(k))
    do i = 1, k
      r(i)%n = i
      allocate (r(i)%v(i))
      r(i)%v = 10 * i
    end do
  end function many
end module prac_mod

program ptr_results_alloc_comps
  use prac_mod
  implicit none
  type(bag), pointer :: p, q(:)
  type(bag), target :: s(2)
  type(bag) :: c
  integer :: i
  p => make(3)
  print '(i0,3(1x,i0))', p%n, p%v
  c = make(2)
  c%v(1) = 99
  print '(i0,2(1x,i0))', c%n, c%v
  deallocate (p%v)
  deallocate (p)
  s(1)%n = 1
  allocate (s(1)%v(1))
  s(1)%v = 7
  s(2)%n = 2
  allocate (s(2)%v(2))
  s(2)%v = (/ 8, 9 /)
  p => pick(s, 2)
  p%v(2) = 90
  print '(i0,2(1x,i0))', s(2)%n, s(2)%v
  p => pick(s, 1)
  print '(i0)', size(p%v)
  q => many(3)
  print '(3(1x,i0))', (size(q(i)%v), i = 1, 3)
  print '(3(1x,i0))', q(3)%v
  do i = 1, 3
    deallocate (q(i)%v)
  end do
  deallocate (q)
end program ptr_results_alloc_comps
