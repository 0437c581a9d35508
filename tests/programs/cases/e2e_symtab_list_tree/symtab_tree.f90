! A binary search tree of integer keys with deletion.
module symtab_tree
  implicit none
  private
  public :: node_t, tree_insert, tree_delete, tree_inorder, tree_height, &
            tree_free, tree_find, tree_sum

  type node_t
    integer :: key
    type(node_t), pointer :: left => null(), right => null()
  end type node_t

contains

  recursive subroutine tree_insert(t, key)
    type(node_t), pointer :: t
    integer, intent(in) :: key
    if (.not. associated(t)) then
      allocate(t)
      t%key = key
    else if (key < t%key) then
      call tree_insert(t%left, key)
    else if (key > t%key) then
      call tree_insert(t%right, key)
    end if
  end subroutine tree_insert

  recursive function tree_find(t, key) result(p)
    type(node_t), pointer :: t
    integer, intent(in) :: key
    type(node_t), pointer :: p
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
    type(node_t), pointer :: t
    integer, intent(in) :: key
    type(node_t), pointer :: old, succ
    integer :: k
    if (.not. associated(t)) return
    if (key < t%key) then
      call tree_delete(t%left, key)
    else if (key > t%key) then
      call tree_delete(t%right, key)
    else if (associated(t%left) .and. associated(t%right)) then
      succ => t%right
      do while (associated(succ%left))
        succ => succ%left
      end do
      k = succ%key
      t%key = k
      call tree_delete(t%right, k)
    else
      old => t
      if (associated(t%left)) then
        t => t%left
      else
        t => t%right
      end if
      deallocate(old)
    end if
  end subroutine tree_delete

  recursive subroutine tree_inorder(t, keys, n)
    type(node_t), pointer :: t
    integer, intent(inout) :: keys(:)
    integer, intent(inout) :: n
    if (.not. associated(t)) return
    call tree_inorder(t%left, keys, n)
    n = n + 1
    keys(n) = t%key
    call tree_inorder(t%right, keys, n)
  end subroutine tree_inorder

  recursive integer function tree_height(t) result(h)
    type(node_t), pointer :: t
    if (associated(t)) then
      h = 1 + max(tree_height(t%left), tree_height(t%right))
    else
      h = 0
    end if
  end function tree_height

  recursive integer function tree_sum(t) result(s)
    type(node_t), pointer :: t
    s = 0
    if (associated(t)) s = t%key + tree_sum(t%left) + tree_sum(t%right)
  end function tree_sum

  recursive subroutine tree_free(t)
    type(node_t), pointer :: t
    if (.not. associated(t)) return
    call tree_free(t%left)
    call tree_free(t%right)
    deallocate(t)
  end subroutine tree_free
end module symtab_tree
