module bst
  implicit none
  type tnode
    integer :: key
    integer :: count
    type(tnode), pointer :: left, right
  end type tnode

contains

  recursive subroutine tree_insert(t, k)
    type(tnode), pointer :: t
    integer, intent(in) :: k
    if (.not. associated(t)) then
      allocate(t)
      t%key = k
      t%count = 1
      nullify(t%left, t%right)
    else if (k < t%key) then
      call tree_insert(t%left, k)
    else if (k > t%key) then
      call tree_insert(t%right, k)
    else
      t%count = t%count + 1
    end if
  end subroutine tree_insert

  recursive subroutine tree_inorder(t, keys, n)
    type(tnode), pointer :: t
    integer, intent(inout) :: keys(:)
    integer, intent(inout) :: n
    if (associated(t)) then
      call tree_inorder(t%left, keys, n)
      n = n + 1
      keys(n) = t%key * 100 + t%count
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

  recursive function tree_find(t, k) result(p)
    type(tnode), pointer :: t
    integer, intent(in) :: k
    type(tnode), pointer :: p
    if (.not. associated(t)) then
      nullify(p)
    else if (k == t%key) then
      p => t
    else if (k < t%key) then
      p => tree_find(t%left, k)
    else
      p => tree_find(t%right, k)
    end if
  end function tree_find

  ! Remove key k; a node with two children takes its in-order successor's key.
  recursive subroutine tree_delete(t, k, done)
    type(tnode), pointer :: t
    integer, intent(in) :: k
    logical, intent(out) :: done
    type(tnode), pointer :: old, succ
    done = .false.
    if (.not. associated(t)) return
    if (k < t%key) then
      call tree_delete(t%left, k, done)
    else if (k > t%key) then
      call tree_delete(t%right, k, done)
    else
      done = .true.
      if (.not. associated(t%left)) then
        old => t
        t => t%right
        deallocate(old)
      else if (.not. associated(t%right)) then
        old => t
        t => t%left
        deallocate(old)
      else
        succ => t%right
        do while (associated(succ%left))
          succ => succ%left
        end do
        t%key = succ%key
        t%count = succ%count
        call tree_delete(t%right, succ%key, done)
      end if
    end if
  end subroutine tree_delete

  recursive subroutine tree_free(t, freed)
    type(tnode), pointer :: t
    integer, intent(inout) :: freed
    if (.not. associated(t)) return
    call tree_free(t%left, freed)
    call tree_free(t%right, freed)
    deallocate(t)
    freed = freed + 1
  end subroutine tree_free

  subroutine tree_show(label, t)
    character(len=*), intent(in) :: label
    type(tnode), pointer :: t
    integer :: keys(100), n, i
    n = 0
    call tree_inorder(t, keys, n)
    write(*, '(A,": n=",I3," height=",I3)') label, n, tree_height(t)
    write(*, '(10(1X,I2,"x",I1))') (keys(i)/100, mod(keys(i),100), i = 1, n)
  end subroutine tree_show

end module bst
