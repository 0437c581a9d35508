program tree2
  use ntree
  implicit none
  type(node), pointer :: root, a, b, c
  integer :: i, cnt
  character(len=8) :: nm
  root => new_node('root', 1)
  a => new_node('usr', 10)
  b => new_node('bin', 20)
  call add_kid(root, a)
  call add_kid(root, b)
  do i = 1, 5
     write (nm, '(a,i0)') 'f', i
     c => new_node(nm, i * 100)
     call add_kid(a, c)
  end do
  c => new_node('deep', 7)
  call add_kid(a%kids(3)%p, c)
  call show(root, 0)
  print '(a,i3,i3)', 'kids', root%nkids, a%nkids
  print '(a,l2)', 'same', associated(a%kids(3)%p%kids(1)%p, c)
  cnt = 0
  call destroy(root, cnt)
  print '(a,i3)', 'destroyed', cnt
end program tree2
