! A defined assignment inside FORALL whose right side reads the variable
! and is of a type with allocatable components: every index value's right
! side is kept first with copies of its own of the components (a scalar,
! under a mask, an array section), then each call reads its own.
module fdown
  type t
    integer, allocatable :: v(:)
  end type
  type k
    integer :: n
  end type
  interface assignment(=)
    module procedure asg, asgr, asgk
  end interface
contains
  pure subroutine asg(a, b)
    type(t), intent(out) :: a
    type(t), intent(in) :: b
    allocate(a%v(size(b%v) + 1))
    a%v(1:size(b%v)) = b%v * 10
    a%v(size(b%v) + 1) = -1
  end subroutine
  pure subroutine asgr(a, b)
    type(t), intent(out) :: a(:)
    type(t), intent(in) :: b(:)
    integer :: i
    do i = 1, size(a)
      allocate(a(i)%v(1))
      a(i)%v(1) = b(i)%v(1) + 1
    end do
  end subroutine
  elemental subroutine asgk(a, b)
    type(k), intent(out) :: a
    type(t), intent(in) :: b
    a%n = sum(b%v)
  end subroutine
end module
program forall_owning_rights
  use fdown
  type(t) :: x(4), g(2, 3)
  type(k), target :: p(4)
  integer :: i, j
  do i = 1, 4
    allocate(x(i)%v(1))
    x(i)%v(1) = i
  end do
  forall (i = 1:4) x(i) = x(5 - i)
  do i = 1, 4
    print '(a, i2, 3i5)', 'x', i, x(i)%v
  end do
  forall (i = 2:4, x(i - 1)%v(1) > 15) x(i) = x(i - 1)
  do i = 1, 4
    print '(a, i2, 3i5)', 'x', i, x(i)%v
  end do
  do i = 1, 2
    do j = 1, 3
      allocate(g(i, j)%v(1))
      g(i, j)%v(1) = 10 * i + j
    end do
  end do
  forall (i = 1:2) g(i, :) = g(3 - i, 3:1:-1)
  print '(a, 3i5)', ('g', (g(i, j)%v(1), j = 1, 3), i = 1, 2)
  forall (i = 1:4) p(i) = x(5 - i)
  print '(a, 4i5)', 'p', p%n
end program
