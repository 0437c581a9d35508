! A sorted linked list and a binary search tree of POINTER components:
! insertion, deletion, in-order walks and DEALLOCATE of every node.
module lists
  implicit none
  type node
    integer :: key
    character(len=8) :: name
    type(node), pointer :: next => null()
  end type node
  type tnode
    integer :: key
    integer :: count
    type(tnode), pointer :: left => null(), right => null()
  end type tnode
  integer, save :: nalloc = 0
contains
  subroutine push_sorted(head, key, name)
    type(node), pointer :: head
    integer, intent(in) :: key
    character(len=*), intent(in) :: name
    type(node), pointer :: p, prev, q
    allocate(q)
    nalloc = nalloc + 1
    q%key = key
    q%name = name
    nullify(prev)
    p => head
    do while (associated(p))
      if (p%key >= key) exit
      prev => p
      p => p%next
    end do
    q%next => p
    if (associated(prev)) then
      prev%next => q
    else
      head => q
    end if
  end subroutine push_sorted

  subroutine remove_key(head, key, found)
    type(node), pointer :: head
    integer, intent(in) :: key
    logical, intent(out) :: found
    type(node), pointer :: p, prev
    found = .false.
    nullify(prev)
    p => head
    do while (associated(p))
      if (p%key == key) then
        if (associated(prev)) then
          prev%next => p%next
        else
          head => p%next
        end if
        deallocate(p)
        nalloc = nalloc - 1
        found = .true.
        return
      end if
      prev => p
      p => p%next
    end do
  end subroutine remove_key

  subroutine print_list(head)
    type(node), pointer :: head
    type(node), pointer :: p
    integer :: n
    n = 0
    p => head
    do while (associated(p))
      write(*, '(i4, 1x, a)', advance='no') p%key, trim(p%name)
      n = n + 1
      p => p%next
    end do
    write(*, '(" [", i0, "]")') n
  end subroutine print_list

  subroutine free_list(head)
    type(node), pointer :: head
    type(node), pointer :: p
    do while (associated(head))
      p => head%next
      deallocate(head)
      nalloc = nalloc - 1
      head => p
    end do
  end subroutine free_list

  recursive subroutine insert(t, key)
    type(tnode), pointer :: t
    integer, intent(in) :: key
    if (.not. associated(t)) then
      allocate(t)
      nalloc = nalloc + 1
      t%key = key
      t%count = 1
    else if (key < t%key) then
      call insert(t%left, key)
    else if (key > t%key) then
      call insert(t%right, key)
    else
      t%count = t%count + 1
    end if
  end subroutine insert

  recursive subroutine inorder(t)
    type(tnode), pointer :: t
    if (.not. associated(t)) return
    call inorder(t%left)
    if (t%count > 1) then
      write(*, '(i0, "x", i0, 1x)', advance='no') t%key, t%count
    else
      write(*, '(i0, 1x)', advance='no') t%key
    end if
    call inorder(t%right)
  end subroutine inorder

  recursive function depth(t) result(d)
    type(tnode), pointer :: t
    integer :: d
    if (.not. associated(t)) then
      d = 0
    else
      d = 1 + max(depth(t%left), depth(t%right))
    end if
  end function depth

  recursive subroutine delete(t, key)
    type(tnode), pointer :: t
    integer, intent(in) :: key
    type(tnode), pointer :: tmp, m
    if (.not. associated(t)) return
    if (key < t%key) then
      call delete(t%left, key)
    else if (key > t%key) then
      call delete(t%right, key)
    else
      if (.not. associated(t%left)) then
        tmp => t%right
        deallocate(t)
        nalloc = nalloc - 1
        t => tmp
      else if (.not. associated(t%right)) then
        tmp => t%left
        deallocate(t)
        nalloc = nalloc - 1
        t => tmp
      else
        m => t%right
        do while (associated(m%left))
          m => m%left
        end do
        t%key = m%key
        t%count = m%count
        call delete(t%right, m%key)
      end if
    end if
  end subroutine delete

  recursive subroutine free_tree(t)
    type(tnode), pointer :: t
    if (.not. associated(t)) return
    call free_tree(t%left)
    call free_tree(t%right)
    deallocate(t)
    nalloc = nalloc - 1
  end subroutine free_tree
end module lists

program trees
  use lists
  implicit none
  type(node), pointer :: head
  type(tnode), pointer :: root
  integer :: keys(12) = (/ 50, 30, 70, 20, 40, 60, 80, 30, 65, 10, 45, 70 /)
  character(len=8) :: names(5) = (/ 'alpha   ', 'beta    ', 'gamma   ', 'delta   ', 'epsilon ' /)
  integer :: i
  logical :: f
  nullify(head, root)
  do i = 1, 5
    call push_sorted(head, mod(i * 37, 11), names(i))
  end do
  call print_list(head)
  call remove_key(head, 4, f)
  write(*, '(a, l2)') 'removed 4:', f
  call remove_key(head, 99, f)
  write(*, '(a, l2)') 'removed 99:', f
  call print_list(head)
  call free_list(head)
  write(*, '(a, i0, l2)') 'list freed, nodes left ', nalloc, associated(head)
  do i = 1, size(keys)
    call insert(root, keys(i))
  end do
  call inorder(root); write(*, '(a)') ''
  write(*, '(a, i0)') 'depth ', depth(root)
  call delete(root, 30)
  call delete(root, 50)
  call delete(root, 10)
  call delete(root, 12345)
  call inorder(root); write(*, '(a)') ''
  write(*, '(a, i0, a, i0)') 'depth ', depth(root), ' root ', root%key
  call free_tree(root)
  write(*, '(a, i0, l2)') 'tree freed, nodes left ', nalloc, associated(root)
end program trees
