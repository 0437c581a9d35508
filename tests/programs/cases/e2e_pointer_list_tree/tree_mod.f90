module tree_mod
  implicit none
  type tnode
    integer :: key
    integer :: count
    type(tnode), pointer :: left, right
  end type tnode
  integer, save :: visits = 0
contains
  recursive subroutine tree_insert(t, key)
    type(tnode), pointer :: t
    integer, intent(in) :: key
    if (.not. associated(t)) then
      allocate(t)
      t%key = key
      t%count = 1
      nullify(t%left, t%right)
    else if (key < t%key) then
      call tree_insert(t%left, key)
    else if (key > t%key) then
      call tree_insert(t%right, key)
    else
      t%count = t%count + 1
    end if
  end subroutine tree_insert

  recursive subroutine tree_inorder(t, keys, n)
    type(tnode), pointer :: t
    integer, intent(inout) :: keys(:)
    integer, intent(inout) :: n
    if (associated(t)) then
      visits = visits + 1
      call tree_inorder(t%left, keys, n)
      n = n + 1
      keys(n) = t%key
      call tree_inorder(t%right, keys, n)
    end if
  end subroutine tree_inorder

  recursive integer function tree_height(t) result(h)
    type(tnode), pointer :: t
    if (.not. associated(t)) then
      h = 0
    else
      h = 1 + max(tree_height(t%left), tree_height(t%right))
    end if
  end function tree_height

  recursive function tree_find(t, key) result(p)
    type(tnode), pointer :: t
    integer, intent(in) :: key
    type(tnode), pointer :: p
    if (.not. associated(t)) then
      nullify(p)
    else if (key == t%key) then
      p => t
    else if (key < t%key) then
      p => tree_find(t%left, key)
    else
      p => tree_find(t%right, key)
    end if
  end function tree_find

  recursive subroutine tree_delete(t, key)
    type(tnode), pointer :: t
    integer, intent(in) :: key
    type(tnode), pointer :: tmp, succ
    if (.not. associated(t)) return
    if (key < t%key) then
      call tree_delete(t%left, key)
    else if (key > t%key) then
      call tree_delete(t%right, key)
    else
      if (.not. associated(t%left)) then
        tmp => t
        t => t%right
        deallocate(tmp)
      else if (.not. associated(t%right)) then
        tmp => t
        t => t%left
        deallocate(tmp)
      else
        succ => t%right
        do while (associated(succ%left))
          succ => succ%left
        end do
        t%key = succ%key
        t%count = succ%count
        call tree_delete(t%right, succ%key)
      end if
    end if
  end subroutine tree_delete

  recursive subroutine tree_free(t)
    type(tnode), pointer :: t
    if (.not. associated(t)) return
    call tree_free(t%left)
    call tree_free(t%right)
    deallocate(t)
    nullify(t)
  end subroutine tree_free

  recursive integer function tree_total(t) result(s)
    type(tnode), pointer :: t
    s = 0
    if (associated(t)) s = t%count + tree_total(t%left) + tree_total(t%right)
  end function tree_total
end module tree_mod
