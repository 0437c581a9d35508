! Drives the list and the tree: words into the list, numbers into the tree.
program symtab_main
  use symtab_list
  use symtab_tree
  implicit none
  type(entry_t), pointer :: words
  type(node_t), pointer :: root, hit
  character(len=12), parameter :: text(10) = (/ 'pear  ', 'apple ', 'fig   ', &
      'apple ', 'kiwi  ', 'banana', 'fig   ', 'apple ', 'date  ', 'cherry' /)
  integer, parameter :: seq(15) = (/ 50, 30, 70, 20, 40, 60, 80, 35, 45, 65, &
                                     30, 10, 75, 85, 42 /)
  integer :: keys(20), n, i
  logical :: ok

  nullify(words, root)
  do i = 1, size(text)
    call list_insert(words, trim(text(i)))
  end do
  call list_print(words)
  write (*, '(a,i0)') ' length ', list_length(words)
  call list_remove(words, 'apple', ok)
  write (*, '(a,l1)') ' removed apple ', ok
  call list_remove(words, 'zebra', ok)
  write (*, '(a,l1)') ' removed zebra ', ok
  call list_remove(words, 'pear', ok)
  call list_print(words)
  write (*, '(a,i0)') ' length ', list_length(words)

  do i = 1, size(seq)
    call tree_insert(root, seq(i))
  end do
  call show('built')
  hit => tree_find(root, 45)
  write (*, '(a,l1,a,l1)') ' find 45 ', associated(hit), '  find 99 ', &
      associated(tree_find(root, 99))
  call tree_delete(root, 20)     ! a node with one child
  call show('del 20')
  call tree_delete(root, 30)     ! two children
  call show('del 30')
  call tree_delete(root, 50)     ! the root
  call show('del 50')
  call tree_delete(root, 999)    ! absent
  call show('del 999')
  do i = 1, size(seq)
    call tree_delete(root, seq(i))
  end do
  write (*, '(a,l1,a,i0)') ' emptied ', .not. associated(root), ' height ', tree_height(root)

  call list_free(words)
  write (*, '(a,l1)') ' list freed ', .not. associated(words)

contains

  subroutine show(what)
    character(len=*), intent(in) :: what
    n = 0
    call tree_inorder(root, keys, n)
    write (*, '(1x,a8,i3,a,i2,a,i5,a,20i4)') what, n, ' h', tree_height(root), &
        ' sum', tree_sum(root), ' :', keys(1:n)
    if (n > 1) then
      if (any(keys(2:n) <= keys(1:n-1))) write (*, *) 'ORDER BROKEN'
    end if
  end subroutine show
end program symtab_main
