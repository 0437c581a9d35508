program bst_demo
  use trees
  implicit none
  type(node), pointer :: root
  type(lnode), pointer :: lst
  integer :: keys(50), n, i, nfreed
  integer, parameter :: data(15) = (/ 50, 30, 70, 20, 40, 60, 80, 35, 45, 65, 30, 10, 90, 85, 55 /)
  logical :: found
  character(len=8) :: t
  nullify(root)
  do i = 1, size(data)
     write(t, '(A,I2.2)') 'k', mod(data(i), 17)
     call tree_insert(root, data(i), t)
  end do
  n = 0
  call tree_walk(root, keys, n)
  write(*,'(A,I0,A,I0)') 'count=', n, ' height=', tree_height(root)
  write(*,'(20I4)') keys(1:n)
  write(*,'(A,A)') 'root tag ', trim(root%tag)
  write(*,'(A,A)') 'left tag ', trim(root%left%tag)
  do i = 1, 4
     select case (i)
     case (1); call tree_delete(root, 30, found)
     case (2); call tree_delete(root, 50, found)
     case (3); call tree_delete(root, 99, found)
     case (4); call tree_delete(root, 10, found)
     end select
     n = 0
     call tree_walk(root, keys, n)
     write(*,'(A,I0,L2,A,I0,A,I0)') 'del ', i, found, ' count=', tree_count(root), ' root=', root%key
     write(*,'(20I4)') keys(1:n)
  end do
  nfreed = 0
  call tree_free(root, nfreed)
  write(*,'(A,I0,L2)') 'freed ', nfreed, associated(root)

  nullify(lst)
  do i = 1, 5
     call list_push(lst, real(i, 8) * 1.5d0)
  end do
  call list_append(lst, -2.25d0)
  call list_print(lst, 'list')
  call list_reverse(lst)
  call list_print(lst, 'rev')
  write(*,*) list_remove(lst, 4.5d0), list_remove(lst, 100d0), list_remove(lst, 1.5d0)
  call list_print(lst, 'after')
  write(*,*) list_remove(lst, -2.25d0)
  call list_print(lst, 'tail')
  call list_free(lst)
  write(*,*) 'empty', associated(lst)
  call list_print(lst, 'none')
end program bst_demo
