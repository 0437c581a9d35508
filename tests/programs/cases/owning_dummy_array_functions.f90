! Array functions and MERGE of assumed-shape dummies of a type with
! allocatable components: results of run-time shape own their elements.
module owning_dummy_fn_types
  implicit none
  type item
    integer :: n
    integer, allocatable :: v(:)
  end type
contains
  subroutine work(a)
    type(item), intent(inout) :: a(:)
    type(item) :: b(size(a))
    type(item), allocatable :: c(:)
    integer :: k
    b = cshift(a, 1)
    allocate (c(count(a%n > 1)))
    c = pack(a, a%n > 1)
    a = merge(a, a(size(a):1:-1), a%n > 2)
    print '(8i5)', (b(k)%n, sum(b(k)%v), k = 1, size(b))
    print '(8i5)', (c(k)%n, sum(c(k)%v), k = 1, size(c))
    print '(8i5)', (a(k)%n, sum(a(k)%v), k = 1, size(a))
    b = eoshift(b, -2, c(1))
    print '(8i5)', (b(k)%n, sum(b(k)%v), k = 1, size(b))
  end subroutine
end module owning_dummy_fn_types
program owning_dummy_array_functions
  use owning_dummy_fn_types
  type(item) :: ys(4)
  integer :: i
  do i = 1, 4
    ys(i)%n = i; allocate (ys(i)%v(i)); ys(i)%v = i
  end do
  call work(ys)
  call work(ys(4:1:-1))
end program owning_dummy_array_functions
