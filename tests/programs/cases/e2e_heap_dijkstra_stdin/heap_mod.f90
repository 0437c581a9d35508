! A binary heap of derived-type items, grown by reallocation.
module heap_mod
  implicit none
  private
  public :: item, heap, heap_init, heap_push, heap_pop, heap_size, heap_empty, heap_free

  type item
    real(8) :: prio
    integer :: key
    character(len=8) :: tag
  end type item

  type heap
    type(item), allocatable :: a(:)
    integer :: n = 0
    integer :: grows = 0
  end type heap

contains

  subroutine heap_init(h, cap)
    type(heap), intent(inout) :: h
    integer, intent(in) :: cap
    if (allocated(h%a)) deallocate(h%a)
    allocate(h%a(max(cap, 1)))
    h%n = 0
    h%grows = 0
  end subroutine heap_init

  subroutine grow(h)
    type(heap), intent(inout) :: h
    type(item), allocatable :: tmp(:)
    integer :: m
    m = size(h%a)
    allocate(tmp(2*m))
    tmp(1:m) = h%a(1:m)
    deallocate(h%a)
    allocate(h%a(2*m))
    h%a = tmp
    deallocate(tmp)
    h%grows = h%grows + 1
  end subroutine grow

  logical function less(x, y)
    type(item), intent(in) :: x, y
    if (x%prio /= y%prio) then
      less = x%prio < y%prio
    else
      less = x%key < y%key
    end if
  end function less

  subroutine swap(x, y)
    type(item), intent(inout) :: x, y
    type(item) :: t
    t = x; x = y; y = t
  end subroutine swap

  subroutine heap_push(h, it)
    type(heap), intent(inout) :: h
    type(item), intent(in) :: it
    integer :: i, p
    if (h%n == size(h%a)) call grow(h)
    h%n = h%n + 1
    h%a(h%n) = it
    i = h%n
    do while (i > 1)
      p = i / 2
      if (.not. less(h%a(i), h%a(p))) exit
      call swap(h%a(i), h%a(p))
      i = p
    end do
  end subroutine heap_push

  function heap_pop(h) result(top)
    type(heap), intent(inout) :: h
    type(item) :: top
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
      call swap(h%a(c), h%a(i))
      i = c
    end do
  end function heap_pop

  integer function heap_size(h)
    type(heap), intent(in) :: h
    heap_size = h%n
  end function heap_size

  logical function heap_empty(h)
    type(heap), intent(in) :: h
    heap_empty = h%n == 0
  end function heap_empty

  subroutine heap_free(h)
    type(heap), intent(inout) :: h
    if (allocated(h%a)) deallocate(h%a)
    h%n = 0
  end subroutine heap_free
end module heap_mod
