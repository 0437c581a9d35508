program linked_structures
  use int_lists
  use bst
  implicit none
  type(node), pointer :: head, sorted
  type(tnode), pointer :: root, hit
  integer :: i, seed, k, freed
  integer, parameter :: keys(15) = (/ 50, 30, 70, 20, 40, 60, 80, 30, &
                                      65, 10, 45, 70, 55, 75, 85 /)
  logical :: ok

  nullify(head, sorted, root)
  write(*, '(A,L2,L2)') 'initially associated:', associated(head), associated(root)

  do i = 1, 8
    call list_push_front(head, i * i)
  end do
  call list_print('stack ', head)
  write(*, '(A,I6)') 'recursive sum', list_sum_rec(head)

  seed = 7
  do i = 1, 12
    seed = mod(seed * 37 + 11, 101)
    call list_insert_sorted(sorted, seed)
  end do
  call list_print('sorted', sorted)

  k = sorted%value
  ok = list_delete(sorted, k)
  write(*, '(A,L2)') 'delete head', ok
  ok = list_delete(head, 25)
  write(*, '(A,L2)') 'delete 25  ', ok
  ok = list_delete(head, 1)
  write(*, '(A,L2)') 'delete tail', ok
  ok = list_delete(head, 999)
  write(*, '(A,L2)') 'delete 999 ', ok
  call list_print('stack ', head)
  call list_print('sorted', sorted)

  do while (list_length(head) > 0)
    k = head%value
    ok = list_delete(head, k)
  end do
  write(*, '(A,L2,I3)') 'emptied stack:', associated(head), list_length(head)
  call list_free(sorted)
  write(*, '(A,L2)') 'freed sorted:', associated(sorted)

  do i = 1, size(keys)
    call tree_insert(root, keys(i))
  end do
  call tree_show('tree', root)

  do k = 40, 90, 25
    hit => tree_find(root, k)
    if (associated(hit)) then
      write(*, '(A,I3,A,I2)') 'find', k, ' count', hit%count
    else
      write(*, '(A,I3,A)') 'find', k, ' missing'
    end if
  end do

  call tree_delete(root, 20, ok)     ! one child
  write(*, '(A,L2)') 'delete 20', ok
  call tree_delete(root, 70, ok)     ! two children
  write(*, '(A,L2)') 'delete 70', ok
  call tree_delete(root, 50, ok)     ! root, two children
  write(*, '(A,L2)') 'delete 50', ok
  call tree_delete(root, 51, ok)     ! absent
  write(*, '(A,L2)') 'delete 51', ok
  call tree_show('tree', root)
  write(*, '(A,I3)') 'root key', root%key
  hit => tree_find(root, 55)
  ok = associated(hit, root)
  hit => tree_find(root, 40)
  write(*, '(A,3L2)') 'find is root, root%left%right (40, 45):', ok, &
       associated(hit, root%left%right), associated(hit, root%left%right%right)

  freed = 0
  call tree_free(root, freed)
  nullify(root)
  write(*, '(A,I3,L2)') 'tree freed', freed, associated(root)
end program linked_structures
