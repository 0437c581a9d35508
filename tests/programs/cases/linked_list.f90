! A linked list: nodes made by ALLOCATE of a derived-type pointer, linked
! through a POINTER component of their own type, walked, counted by a
! function with a POINTER dummy, shortened by a subroutine that changes its
! POINTER dummy, and freed.
program linked_list
  implicit none
  type node
    integer :: value
    type(node), pointer :: next
  end type node
  type(node), pointer :: head, cur, old
  integer :: i, n, total
  integer :: seen(4)
  nullify (head)
  do i = 1, 4
    allocate (cur)
    cur%value = 10*i
    nullify (cur%next)
    if (associated(head)) cur%next => head
    head => cur
  end do
  total = 0
  n = 0
  cur => head
  do while (associated(cur))
    n = n + 1
    seen(n) = cur%value
    total = total + cur%value
    cur => cur%next
  end do
  print *, seen, associated(head%next%next%next%next)
  print *, total, count_nodes(head)
  call drop_first(head)
  print *, count_nodes(head), head%value
  do while (associated(head))
    old => head
    head => head%next
    deallocate (old)
  end do
  print *, associated(head), count_nodes(head)
contains
  integer function count_nodes(list)
    type(node), pointer :: list
    type(node), pointer :: p
    count_nodes = 0
    p => list
    do while (associated(p))
      count_nodes = count_nodes + 1
      p => p%next
    end do
  end function count_nodes
  subroutine drop_first(list)
    type(node), pointer :: list
    type(node), pointer :: second
    second => list%next
    deallocate (list)
    list => second
  end subroutine drop_first
end program linked_list
