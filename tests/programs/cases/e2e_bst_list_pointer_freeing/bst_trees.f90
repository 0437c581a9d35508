module trees
  implicit none
  private
  public :: node, tree_insert, tree_delete, tree_walk, tree_free, tree_height, tree_count
  public :: lnode, list_push, list_append, list_remove, list_print, list_free, list_reverse
  type node
     integer :: key
     character(len=8) :: tag
     type(node), pointer :: left => null(), right => null()
  end type node
  type lnode
     real(8) :: val
     type(lnode), pointer :: next => null()
  end type lnode
contains
  recursive subroutine tree_insert(root, key, tag)
    type(node), pointer :: root
    integer, intent(in) :: key
    character(len=*), intent(in) :: tag
    if (.not. associated(root)) then
       allocate(root)
       root%key = key
       root%tag = tag
    else if (key < root%key) then
       call tree_insert(root%left, key, tag)
    else if (key > root%key) then
       call tree_insert(root%right, key, tag)
    else
       root%tag = trim(root%tag) // '+'
    end if
  end subroutine tree_insert

  recursive subroutine tree_delete(root, key, found)
    type(node), pointer :: root
    integer, intent(in) :: key
    logical, intent(out) :: found
    type(node), pointer :: tmp, succ
    found = .false.
    if (.not. associated(root)) return
    if (key < root%key) then
       call tree_delete(root%left, key, found)
    else if (key > root%key) then
       call tree_delete(root%right, key, found)
    else
       found = .true.
       if (.not. associated(root%left)) then
          tmp => root
          root => root%right
          deallocate(tmp)
       else if (.not. associated(root%right)) then
          tmp => root
          root => root%left
          deallocate(tmp)
       else
          succ => root%right
          do while (associated(succ%left))
             succ => succ%left
          end do
          root%key = succ%key
          root%tag = succ%tag
          call tree_delete(root%right, succ%key, found)
       end if
    end if
  end subroutine tree_delete

  recursive subroutine tree_walk(root, keys, n)
    type(node), pointer :: root
    integer, intent(inout) :: keys(:)
    integer, intent(inout) :: n
    if (.not. associated(root)) return
    call tree_walk(root%left, keys, n)
    n = n + 1
    if (n <= size(keys)) keys(n) = root%key
    call tree_walk(root%right, keys, n)
  end subroutine tree_walk

  recursive integer function tree_height(root) result(h)
    type(node), pointer :: root
    if (.not. associated(root)) then
       h = 0
    else
       h = 1 + max(tree_height(root%left), tree_height(root%right))
    end if
  end function tree_height

  recursive function tree_count(root) result(c)
    type(node), pointer :: root
    integer :: c
    c = 0
    if (associated(root)) c = 1 + tree_count(root%left) + tree_count(root%right)
  end function tree_count

  recursive subroutine tree_free(root, nfreed)
    type(node), pointer :: root
    integer, intent(inout) :: nfreed
    if (.not. associated(root)) return
    call tree_free(root%left, nfreed)
    call tree_free(root%right, nfreed)
    deallocate(root)
    nfreed = nfreed + 1
    nullify(root)
  end subroutine tree_free

  subroutine list_push(head, v)
    type(lnode), pointer :: head
    real(8), intent(in) :: v
    type(lnode), pointer :: p
    allocate(p)
    p%val = v
    p%next => head
    head => p
  end subroutine list_push

  subroutine list_append(head, v)
    type(lnode), pointer :: head
    real(8), intent(in) :: v
    type(lnode), pointer :: p, q
    allocate(p)
    p%val = v
    if (.not. associated(head)) then
       head => p
       return
    end if
    q => head
    do while (associated(q%next))
       q => q%next
    end do
    q%next => p
  end subroutine list_append

  logical function list_remove(head, v) result(ok)
    type(lnode), pointer :: head
    real(8), intent(in) :: v
    type(lnode), pointer :: p, prev
    ok = .false.
    nullify(prev)
    p => head
    do while (associated(p))
       if (p%val == v) then
          if (associated(prev)) then
             prev%next => p%next
          else
             head => p%next
          end if
          deallocate(p)
          ok = .true.
          return
       end if
       prev => p
       p => p%next
    end do
  end function list_remove

  subroutine list_reverse(head)
    type(lnode), pointer :: head
    type(lnode), pointer :: prev, cur, nxt
    nullify(prev)
    cur => head
    do while (associated(cur))
       nxt => cur%next
       cur%next => prev
       prev => cur
       cur => nxt
    end do
    head => prev
  end subroutine list_reverse

  subroutine list_print(head, label)
    type(lnode), pointer :: head
    character(len=*), intent(in) :: label
    type(lnode), pointer :: p
    integer :: n
    character(len=200) :: line
    line = label // ':'
    n = 0
    p => head
    do while (associated(p))
       n = n + 1
       write(line(len_trim(line)+2:), '(F7.2)') p%val
       line = adjustl(line)
       p => p%next
    end do
    write(*,'(A,A,I0,A)') trim(line), ' (', n, ')'
  end subroutine list_print

  subroutine list_free(head)
    type(lnode), pointer :: head
    type(lnode), pointer :: p
    do while (associated(head))
       p => head
       head => head%next
       deallocate(p)
    end do
  end subroutine list_free
end module trees
