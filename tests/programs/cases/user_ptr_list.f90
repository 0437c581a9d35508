module list_mod
  implicit none
  private
  public :: node, push_front, push_back, list_print, list_free, list_len, reverse, remove_val
  type node
    integer :: val = 0
    type(node), pointer :: next => null()
  end type node
contains
  subroutine push_front(head, v)
    type(node), pointer :: head
    integer, intent(in) :: v
    type(node), pointer :: n
    allocate(n)
    n%val = v
    n%next => head
    head => n
  end subroutine push_front
  subroutine push_back(head, v)
    type(node), pointer :: head
    integer, intent(in) :: v
    type(node), pointer :: n, cur
    allocate(n)
    n%val = v
    if (.not. associated(head)) then
      head => n
      return
    end if
    cur => head
    do while (associated(cur%next))
      cur => cur%next
    end do
    cur%next => n
  end subroutine push_back
  subroutine list_print(head)
    type(node), pointer :: head
    type(node), pointer :: cur
    integer :: k
    cur => head
    k = 0
    do while (associated(cur))
      k = k + 1
      write(*,'(i5)',advance='no') cur%val
      cur => cur%next
    end do
    write(*,'(a,i3,a)') '  (', k, ' items)'
  end subroutine list_print
  integer function list_len(head) result(n)
    type(node), pointer :: head
    type(node), pointer :: cur
    n = 0
    cur => head
    do while (associated(cur))
      n = n + 1
      cur => cur%next
    end do
  end function list_len
  subroutine reverse(head)
    type(node), pointer :: head
    type(node), pointer :: prev, cur, nxt
    nullify(prev)
    cur => head
    do while (associated(cur))
      nxt => cur%next
      cur%next => prev
      prev => cur
      cur => nxt
    end do
    head => prev
  end subroutine reverse
  subroutine remove_val(head, v)
    type(node), pointer :: head
    integer, intent(in) :: v
    type(node), pointer :: cur, prev, dead
    nullify(prev)
    cur => head
    do while (associated(cur))
      if (cur%val == v) then
        dead => cur
        cur => cur%next
        if (associated(prev)) then
          prev%next => cur
        else
          head => cur
        end if
        deallocate(dead)
      else
        prev => cur
        cur => cur%next
      end if
    end do
  end subroutine remove_val
  subroutine list_free(head)
    type(node), pointer :: head
    type(node), pointer :: cur
    do while (associated(head))
      cur => head
      head => head%next
      deallocate(cur)
    end do
  end subroutine list_free
end module list_mod

program user_ptr_list
  use list_mod
  implicit none
  type(node), pointer :: head
  integer :: i
  nullify(head)
  print *, 'empty assoc:', associated(head), list_len(head)
  do i = 1, 5
    call push_back(head, i*10)
  end do
  call push_front(head, 3)
  call push_front(head, 20)
  call list_print(head)
  call reverse(head)
  call list_print(head)
  call remove_val(head, 20)
  call list_print(head)
  call remove_val(head, 50)
  call remove_val(head, 3)
  call list_print(head)
  print *, 'len =', list_len(head)
  call list_free(head)
  print *, 'freed:', associated(head), list_len(head)
end program user_ptr_list
