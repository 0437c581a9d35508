! A growing queue of records behind a pointer component, viewed through pointer
! function results (a component section and a pointer to one element).
module cust_queue_views
  implicit none
  type cust
    integer :: id
    real :: t_arr
  end type
  type queue
    type(cust), pointer :: items(:) => null()
    integer :: n = 0
  end type
contains
  subroutine enqueue(q, c)
    type(queue), intent(inout) :: q
    type(cust), intent(in) :: c
    type(cust), pointer :: tmp(:)
    if (.not. associated(q%items)) allocate(q%items(2))
    if (q%n == size(q%items)) then
      allocate(tmp(2 * size(q%items)))
      tmp(1:q%n) = q%items(1:q%n)
      deallocate(q%items)
      q%items => tmp
    end if
    q%n = q%n + 1
    q%items(q%n) = c
  end subroutine
  function front(q) result(p)
    type(queue), intent(in) :: q
    type(cust), pointer :: p
    p => q%items(1)
  end function
  function ids(q) result(p)
    type(queue), intent(in) :: q
    integer, pointer :: p(:)
    allocate(p(q%n))
    p = q%items(1:q%n)%id
  end function
  function view(q) result(p)
    type(queue), intent(in) :: q
    real, pointer :: p(:)
    p => q%items(1:q%n)%t_arr
  end function
  subroutine dequeue(q, c)
    type(queue), intent(inout) :: q
    type(cust), intent(out) :: c
    c = q%items(1)
    q%items(1:q%n-1) = q%items(2:q%n)
    q%n = q%n - 1
  end subroutine
end module cust_queue_views
program e2e_queue_pointer_result_views
  use cust_queue_views
  implicit none
  type(queue) :: q
  type(cust) :: c
  type(cust), pointer :: f
  integer, pointer :: ip(:)
  real, pointer :: rv(:)
  integer :: i
  do i = 1, 9
    call enqueue(q, cust(100 + i, 0.5 * i))
  end do
  f => front(q)
  print '(i5,f6.2,2i4)', f%id, f%t_arr, size(q%items), q%n
  ip => ids(q)
  print '(9i4)', ip
  deallocate(ip)
  rv => view(q)
  rv = rv * 2
  print '(9f5.1)', q%items(1:q%n)%t_arr
  print '(3i4)', size(rv), lbound(rv), ubound(rv)
  call dequeue(q, c)
  call dequeue(q, c)
  print '(3i5,f6.2)', c%id, q%n, front(q)
  f%id = -1
  print '(7i4)', q%items(1:q%n)%id
  print '(f8.2,i5)', sum(view(q)), maxval(ids(q))
end program e2e_queue_pointer_result_views
