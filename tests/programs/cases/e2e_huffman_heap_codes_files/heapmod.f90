module node_heap
  implicit none
  private
  public :: hnode, heap_t, heap_push, heap_pop, heap_size, heap_init

  type hnode
    integer :: weight = 0
    integer :: id = 0
    integer :: order = 0
  end type hnode

  type heap_t
    type(hnode), allocatable :: a(:)
    integer :: n = 0
  end type heap_t

contains

  subroutine heap_init(h, cap)
    type(heap_t), intent(inout) :: h
    integer, intent(in) :: cap
    if (allocated(h%a)) deallocate(h%a)
    allocate(h%a(max(cap,1)))
    h%n = 0
  end subroutine heap_init

  logical function less(x, y)
    type(hnode), intent(in) :: x, y
    if (x%weight /= y%weight) then
      less = x%weight < y%weight
    else
      less = x%order < y%order
    end if
  end function less

  subroutine grow(h)
    type(heap_t), intent(inout) :: h
    type(hnode), allocatable :: tmp(:)
    allocate(tmp(2*size(h%a)))
    tmp(1:h%n) = h%a(1:h%n)
    deallocate(h%a)
    allocate(h%a(size(tmp)))
    h%a = tmp
    deallocate(tmp)
  end subroutine grow

  subroutine heap_push(h, x)
    type(heap_t), intent(inout) :: h
    type(hnode), intent(in) :: x
    integer :: i, p
    type(hnode) :: t
    if (h%n == size(h%a)) call grow(h)
    h%n = h%n + 1
    h%a(h%n) = x
    i = h%n
    do while (i > 1)
      p = i / 2
      if (.not. less(h%a(i), h%a(p))) exit
      t = h%a(i); h%a(i) = h%a(p); h%a(p) = t
      i = p
    end do
  end subroutine heap_push

  function heap_pop(h) result(top)
    type(heap_t), intent(inout) :: h
    type(hnode) :: top, t
    integer :: i, c
    top = h%a(1)
    h%a(1) = h%a(h%n)
    h%n = h%n - 1
    i = 1
    do
      c = 2*i
      if (c > h%n) exit
      if (c < h%n) then
        if (less(h%a(c+1), h%a(c))) c = c + 1
      end if
      if (.not. less(h%a(c), h%a(i))) exit
      t = h%a(i); h%a(i) = h%a(c); h%a(c) = t
      i = c
    end do
  end function heap_pop

  integer function heap_size(h)
    type(heap_t), intent(in) :: h
    heap_size = h%n
  end function heap_size
end module node_heap
