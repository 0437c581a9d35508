program pointer_structures
  use list_mod
  use tree_mod
  implicit none
  type(node), pointer :: head, sorted
  type(tnode), pointer :: root, hit
  integer :: keys(64), n, i, k
  integer, parameter :: seq(15) = (/ 50, 30, 70, 20, 40, 60, 80, 35, 45, 65, 30, 50, 85, 10, 42 /)
  character(len=8) :: tag
  logical :: ok

  nullify(head, sorted, root)
  print '(a,l1,l1,l1)', 'empty: ', associated(head), associated(sorted), associated(root)
  do i = 1, 10
    write(tag, '(a,i2.2)') 'item', i
    call list_push_front(head, i * 3, real(i) * 0.5, tag)
    call list_insert_sorted(sorted, mod(i * 7, 11), real(i), tag)
  end do
  call list_print(head, 'front')
  call list_print(sorted, 'sorted')
  print '(a,i0,1x,i0)', 'lengths ', list_length(head), list_length(sorted)
  print '(a,f8.2)', 'sum rec ', list_sum_rec(head)
  ok = list_delete(head, 15)
  print '(a,l1)', 'delete 15 ', ok
  ok = list_delete(head, 30)
  print '(a,l1)', 'delete 30 (head) ', ok
  ok = list_delete(head, 3)
  print '(a,l1)', 'delete 3 (tail) ', ok
  ok = list_delete(head, 99)
  print '(a,l1)', 'delete 99 ', ok
  call list_print(head, 'after')
  call list_reverse(head)
  call list_print(head, 'reversed')
  print '(a,f8.2)', 'sum rec ', list_sum_rec(head)
  do i = 0, 10
    ok = list_delete(sorted, i)
  end do
  print '(a,l1,1x,i0)', 'sorted emptied ', associated(sorted), list_length(sorted)
  call list_free(head)
  print '(a,l1)', 'freed ', associated(head)

  do i = 1, size(seq)
    call tree_insert(root, seq(i))
  end do
  n = 0
  call tree_inorder(root, keys, n)
  print '(a,i0,a,20(1x,i0))', 'inorder ', n, ':', keys(1:n)
  print '(a,i0,a,i0,a,i0)', 'height ', tree_height(root), ' total ', tree_total(root), ' visits ', visits
  do k = 30, 90, 15
    hit => tree_find(root, k)
    if (associated(hit)) then
      print '(a,i0,a,i0)', 'find ', k, ' count ', hit%count
    else
      print '(a,i0,a)', 'find ', k, ' missing'
    end if
  end do
  call tree_delete(root, 20)
  call tree_delete(root, 30)
  call tree_delete(root, 50)
  call tree_delete(root, 99)
  n = 0
  call tree_inorder(root, keys, n)
  print '(a,i0,a,20(1x,i0))', 'after delete ', n, ':', keys(1:n)
  print '(a,i0,a,i0,a,i0)', 'root ', root%key, ' height ', tree_height(root), ' total ', tree_total(root)
  hit => tree_find(root, 60)
  print '(a,l1,l1)', 'assoc hit ', associated(hit), associated(hit, tree_find(root, 60))
  do i = 1, size(seq)
    call tree_delete(root, seq(i))
  end do
  print '(a,l1,1x,i0)', 'emptied ', associated(root), tree_height(root)
  do i = 1, 200
    call tree_insert(root, mod(i * 37, 101))
  end do
  print '(a,i0,1x,i0)', 'big ', tree_height(root), tree_total(root)
  call tree_free(root)
  print '(a,l1)', 'tree freed ', associated(root)
end program pointer_structures
