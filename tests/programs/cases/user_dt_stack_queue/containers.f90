! A fixed-capacity REAL(8) stack with private storage, and an INTEGER queue
! kept as a private linked list.
module real_stack
  implicit none
  private
  integer, parameter :: cap = 16
  real(8), save :: store(cap)
  integer, save :: top = 0
  integer, save :: high_water = 0
  public :: push, pop, peek, is_empty, depth, stack_report, clear
contains
  subroutine push(x)
    real(8), intent(in) :: x
    if (top == cap) then
      write (*, '(a)') 'stack overflow'
      return
    end if
    top = top + 1
    store(top) = x
    high_water = max(high_water, top)
  end subroutine push

  real(8) function pop()
    if (top == 0) then
      write (*, '(a)') 'stack underflow'
      pop = 0d0
      return
    end if
    pop = store(top)
    top = top - 1
  end function pop

  real(8) function peek()
    peek = store(top)
  end function peek

  logical function is_empty()
    is_empty = top == 0
  end function is_empty

  integer function depth()
    depth = top
  end function depth

  subroutine clear()
    top = 0
  end subroutine clear

  subroutine stack_report()
    write (*, '(a,i0,a,i0)') 'stack depth ', top, ', high water ', high_water
    if (top > 0) write (*, '(a,8f8.2)') '  contents', store(1:top)
  end subroutine stack_report
end module real_stack

module int_queue
  implicit none
  private
  type qnode
    integer :: v
    type(qnode), pointer :: next => null()
  end type qnode
  type(qnode), pointer, save :: first => null(), last => null()
  integer, save :: n = 0
  public :: enqueue, dequeue, queue_size, queue_show
contains
  subroutine enqueue(v)
    integer, intent(in) :: v
    type(qnode), pointer :: p
    allocate(p)
    p%v = v
    if (associated(last)) then
      last%next => p
    else
      first => p
    end if
    last => p
    n = n + 1
  end subroutine enqueue

  subroutine dequeue(v, ok)
    integer, intent(out) :: v
    logical, intent(out) :: ok
    type(qnode), pointer :: p
    ok = associated(first)
    v = -1
    if (.not. ok) return
    p => first
    v = p%v
    first => p%next
    if (.not. associated(first)) nullify(last)
    deallocate(p)
    n = n - 1
  end subroutine dequeue

  integer function queue_size()
    queue_size = n
  end function queue_size

  subroutine queue_show()
    type(qnode), pointer :: p
    write (*, '(a,i0,a)', advance='no') 'queue(', n, '):'
    p => first
    do while (associated(p))
      write (*, '(1x,i0)', advance='no') p%v
      p => p%next
    end do
    write (*, *)
  end subroutine queue_show
end module int_queue
