module graph_types
  implicit none
  type adjacency
    integer, allocatable :: to(:)
    real, allocatable :: w(:)
  end type adjacency
  type graph
    character(len=6), allocatable :: label(:)
    type(adjacency), allocatable :: adj(:)
  end type graph
  type heap_item
    real :: key
    integer :: node
  end type heap_item
  interface push
    module procedure push_item, push_pair
  end interface
contains
  subroutine add_edge(g, a, b, w)
    type(graph), intent(inout) :: g
    integer, intent(in) :: a, b
    real, intent(in) :: w
    call append(g%adj(a), b, w)
    call append(g%adj(b), a, w)
  end subroutine add_edge

  subroutine append(l, b, w)
    type(adjacency), intent(inout) :: l
    integer, intent(in) :: b
    real, intent(in) :: w
    integer, allocatable :: t(:)
    real, allocatable :: tw(:)
    integer :: n
    if (.not. allocated(l%to)) then
      allocate(l%to(0), l%w(0))
    end if
    n = size(l%to)
    allocate(t(n+1), tw(n+1))
    t(1:n) = l%to
    tw(1:n) = l%w
    t(n+1) = b
    tw(n+1) = w
    deallocate(l%to, l%w)
    allocate(l%to(n+1), l%w(n+1))
    l%to = t
    l%w = tw
  end subroutine append

  subroutine push_item(h, n, it)
    type(heap_item), intent(inout) :: h(:)
    integer, intent(inout) :: n
    type(heap_item), intent(in) :: it
    integer :: i
    type(heap_item) :: tmp
    n = n + 1
    h(n) = it
    i = n
    do while (i > 1)
      if (h(i/2)%key <= h(i)%key) exit
      tmp = h(i/2); h(i/2) = h(i); h(i) = tmp
      i = i / 2
    end do
  end subroutine push_item

  subroutine push_pair(h, n, key, node)
    type(heap_item), intent(inout) :: h(:)
    integer, intent(inout) :: n
    real, intent(in) :: key
    integer, intent(in) :: node
    call push_item(h, n, heap_item(key, node))
  end subroutine push_pair

  function pop(h, n) result(top)
    type(heap_item), intent(inout) :: h(:)
    integer, intent(inout) :: n
    type(heap_item) :: top
    integer :: i, c
    type(heap_item) :: tmp
    top = h(1)
    h(1) = h(n)
    n = n - 1
    i = 1
    do
      c = 2 * i
      if (c > n) exit
      if (c < n) then
        if (h(c+1)%key < h(c)%key) c = c + 1
      end if
      if (h(i)%key <= h(c)%key) exit
      tmp = h(i); h(i) = h(c); h(c) = tmp
      i = c
    end do
  end function pop
end module graph_types
