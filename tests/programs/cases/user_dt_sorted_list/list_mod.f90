! Sorted singly linked list of (key, name) records.
module sorted_list_mod
  implicit none
  private
  public :: node, list_t, list_insert, list_delete, list_print, list_count, &
            list_find, list_free, list_reverse, list_sum_rec

  type node
    integer :: key = 0
    character(len=8) :: name = ' '
    type(node), pointer :: next => null()
  end type node

  type list_t
    type(node), pointer :: head => null()
    integer :: length = 0
  end type list_t

contains

  subroutine list_insert(l, key, name)
    type(list_t), intent(inout) :: l
    integer, intent(in) :: key
    character(len=*), intent(in) :: name
    type(node), pointer :: p, prev, q
    allocate(q)
    q%key = key
    q%name = name
    nullify(prev)
    p => l%head
    do while (associated(p))
      if (p%key >= key) exit
      prev => p
      p => p%next
    end do
    q%next => p
    if (associated(prev)) then
      prev%next => q
    else
      l%head => q
    end if
    l%length = l%length + 1
  end subroutine list_insert

  logical function list_delete(l, key) result(found)
    type(list_t), intent(inout) :: l
    integer, intent(in) :: key
    type(node), pointer :: p, prev
    found = .false.
    nullify(prev)
    p => l%head
    do while (associated(p))
      if (p%key == key) then
        if (associated(prev)) then
          prev%next => p%next
        else
          l%head => p%next
        end if
        deallocate(p)
        l%length = l%length - 1
        found = .true.
        return
      end if
      prev => p
      p => p%next
    end do
  end function list_delete

  recursive subroutine print_from(p)
    type(node), pointer :: p
    if (.not. associated(p)) then
      write (*, '(a)') ' |'
      return
    end if
    write (*, '(1x,i4,":",a)', advance='no') p%key, trim(p%name)
    call print_from(p%next)
  end subroutine print_from

  subroutine list_print(l, title)
    type(list_t), intent(in) :: l
    character(len=*), intent(in) :: title
    write (*, '(a,"(",i0,")")', advance='no') title, l%length
    call print_from(l%head)
  end subroutine list_print

  integer function list_count(l) result(n)
    type(list_t), intent(in) :: l
    type(node), pointer :: p
    n = 0
    p => l%head
    do while (associated(p))
      n = n + 1
      p => p%next
    end do
  end function list_count

  function list_find(l, key) result(p)
    type(list_t), intent(in) :: l
    integer, intent(in) :: key
    type(node), pointer :: p
    p => l%head
    do while (associated(p))
      if (p%key == key) return
      p => p%next
    end do
  end function list_find

  recursive integer function sum_from(p) result(s)
    type(node), pointer :: p
    if (associated(p)) then
      s = p%key + sum_from(p%next)
    else
      s = 0
    end if
  end function sum_from

  integer function list_sum_rec(l)
    type(list_t), intent(in) :: l
    list_sum_rec = sum_from(l%head)
  end function list_sum_rec

  subroutine list_reverse(l)
    type(list_t), intent(inout) :: l
    type(node), pointer :: p, q, r
    nullify(r)
    p => l%head
    do while (associated(p))
      q => p%next
      p%next => r
      r => p
      p => q
    end do
    l%head => r
  end subroutine list_reverse

  subroutine list_free(l)
    type(list_t), intent(inout) :: l
    type(node), pointer :: p, q
    p => l%head
    do while (associated(p))
      q => p%next
      deallocate(p)
      p => q
    end do
    nullify(l%head)
    l%length = 0
  end subroutine list_free

end module sorted_list_mod
