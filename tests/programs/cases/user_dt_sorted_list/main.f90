program sorted_list_main
  use sorted_list_mod
  implicit none
  type(list_t) :: l
  type(node), pointer :: hit
  integer, parameter :: keys(8) = (/ 42, 7, 19, 7, 88, 1, 63, 25 /)
  character(len=8), parameter :: names(8) = (/ 'answer  ', 'seven   ', 'nineteen', &
       'seven2  ', 'eighty8 ', 'one     ', 'sixty3  ', 'quarter ' /)
  integer :: i
  logical :: ok

  write (*, '(a,l1)') 'empty head associated: ', associated(l%head)
  do i = 1, size(keys)
    call list_insert(l, keys(i), names(i))
  end do
  call list_print(l, 'sorted')
  write (*, '(a,i0,1x,i0)') 'count/sum: ', list_count(l), list_sum_rec(l)

  hit => list_find(l, 19)
  if (associated(hit)) then
    write (*, '(a,a)') 'found 19: ', hit%name
    hit%name = 'NINETEEN'
  end if
  hit => list_find(l, 20)
  write (*, '(a,l1)') 'found 20: ', associated(hit)

  ok = list_delete(l, 1)
  write (*, '(a,l1)') 'delete 1: ', ok
  ok = list_delete(l, 88)
  write (*, '(a,l1)') 'delete 88: ', ok
  ok = list_delete(l, 7)
  write (*, '(a,l1)') 'delete 7: ', ok
  ok = list_delete(l, 99)
  write (*, '(a,l1)') 'delete 99: ', ok
  call list_print(l, 'after deletes')

  call list_reverse(l)
  call list_print(l, 'reversed')
  call list_insert(l, 50, 'fifty')
  call list_print(l, 'insert into reversed')

  call list_free(l)
  call list_print(l, 'freed')
  write (*, '(a,i0)') 'count after free: ', list_count(l)
end program sorted_list_main
