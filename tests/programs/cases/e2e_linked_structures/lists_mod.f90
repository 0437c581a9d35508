module int_lists
  implicit none
  private
  public :: node, list_push_front, list_insert_sorted, list_delete, &
            list_print, list_length, list_free, list_sum_rec

  type node
    integer :: value
    type(node), pointer :: next => null()
  end type node

contains

  subroutine list_push_front(head, v)
    type(node), pointer :: head
    integer, intent(in) :: v
    type(node), pointer :: p
    allocate(p)
    p%value = v
    p%next => head
    head => p
  end subroutine list_push_front

  subroutine list_insert_sorted(head, v)
    type(node), pointer :: head
    integer, intent(in) :: v
    type(node), pointer :: p, cur
    allocate(p)
    p%value = v
    nullify(p%next)
    if (.not. associated(head)) then
      head => p
    else if (v <= head%value) then
      p%next => head
      head => p
    else
      cur => head
      do while (associated(cur%next))
        if (cur%next%value >= v) exit
        cur => cur%next
      end do
      p%next => cur%next
      cur%next => p
    end if
  end subroutine list_insert_sorted

  logical function list_delete(head, v) result(found)
    type(node), pointer :: head
    integer, intent(in) :: v
    type(node), pointer :: cur, prev
    found = .false.
    nullify(prev)
    cur => head
    do while (associated(cur))
      if (cur%value == v) then
        if (associated(prev)) then
          prev%next => cur%next
        else
          head => cur%next
        end if
        deallocate(cur)
        found = .true.
        return
      end if
      prev => cur
      cur => cur%next
    end do
  end function list_delete

  subroutine list_print(label, head)
    character(len=*), intent(in) :: label
    type(node), pointer :: head
    type(node), pointer :: cur
    character(len=200) :: line
    integer :: pos
    line = ' '
    pos = 1
    cur => head
    do while (associated(cur))
      write(line(pos:pos+4), '(I5)') cur%value
      pos = pos + 5
      cur => cur%next
    end do
    write(*, '(A,A,I3,A,A)') label, ' [', list_length(head), ']', trim(line)
  end subroutine list_print

  integer function list_length(head) result(n)
    type(node), pointer :: head
    type(node), pointer :: cur
    n = 0
    cur => head
    do while (associated(cur))
      n = n + 1
      cur => cur%next
    end do
  end function list_length

  recursive integer function list_sum_rec(p) result(s)
    type(node), pointer :: p
    if (.not. associated(p)) then
      s = 0
    else
      s = p%value + list_sum_rec(p%next)
    end if
  end function list_sum_rec

  recursive subroutine list_free(p)
    type(node), pointer :: p
    if (associated(p)) then
      call list_free(p%next)
      deallocate(p)
    end if
    nullify(p)
  end subroutine list_free

end module int_lists
