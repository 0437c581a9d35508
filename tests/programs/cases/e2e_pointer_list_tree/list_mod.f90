module list_mod
  implicit none
  private
  public :: node, list_push_front, list_insert_sorted, list_delete, list_print, &
            list_length, list_free, list_reverse, list_sum_rec
  type node
    integer :: key
    real :: weight
    character(len=8) :: tag
    type(node), pointer :: next => null()
  end type node
contains
  subroutine list_push_front(head, key, w, tag)
    type(node), pointer :: head
    integer, intent(in) :: key
    real, intent(in) :: w
    character(len=*), intent(in) :: tag
    type(node), pointer :: p
    allocate(p)
    p%key = key; p%weight = w; p%tag = tag
    p%next => head
    head => p
  end subroutine list_push_front

  subroutine list_insert_sorted(head, key, w, tag)
    type(node), pointer :: head
    integer, intent(in) :: key
    real, intent(in) :: w
    character(len=*), intent(in) :: tag
    type(node), pointer :: p, cur, prev
    allocate(p)
    p%key = key; p%weight = w; p%tag = tag
    nullify(p%next)
    if (.not. associated(head)) then
      head => p
      return
    end if
    if (key < head%key) then
      p%next => head
      head => p
      return
    end if
    prev => head
    cur => head%next
    do while (associated(cur))
      if (cur%key > key) exit
      prev => cur
      cur => cur%next
    end do
    p%next => cur
    prev%next => p
  end subroutine list_insert_sorted

  logical function list_delete(head, key) result(found)
    type(node), pointer :: head
    integer, intent(in) :: key
    type(node), pointer :: cur, prev
    found = .false.
    nullify(prev)
    cur => head
    do while (associated(cur))
      if (cur%key == key) then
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

  subroutine list_print(head, label)
    type(node), pointer :: head
    character(len=*), intent(in) :: label
    type(node), pointer :: p
    write(*, '(a,a)', advance='no') label, ':'
    p => head
    do while (associated(p))
      write(*, '(1x,i0,"(",a,")")', advance='no') p%key, trim(p%tag)
      p => p%next
    end do
    write(*, *)
  end subroutine list_print

  integer function list_length(head)
    type(node), pointer :: head
    type(node), pointer :: p
    list_length = 0
    p => head
    do while (associated(p))
      list_length = list_length + 1
      p => p%next
    end do
  end function list_length

  recursive function list_sum_rec(p) result(s)
    type(node), pointer :: p
    real :: s
    if (.not. associated(p)) then
      s = 0.0
    else
      s = p%weight + list_sum_rec(p%next)
    end if
  end function list_sum_rec

  subroutine list_reverse(head)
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
  end subroutine list_reverse

  subroutine list_free(head)
    type(node), pointer :: head
    type(node), pointer :: p
    do while (associated(head))
      p => head
      head => head%next
      deallocate(p)
    end do
  end subroutine list_free
end module list_mod
