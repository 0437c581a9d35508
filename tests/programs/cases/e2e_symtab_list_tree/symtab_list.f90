! A sorted singly linked list of (name, count) records.
module symtab_list
  implicit none
  private
  public :: entry_t, list_insert, list_remove, list_print, list_free, list_length

  type entry_t
    character(len=12) :: name
    integer :: count = 1
    type(entry_t), pointer :: next => null()
  end type entry_t

contains

  recursive subroutine list_insert(head, name)
    type(entry_t), pointer :: head
    character(len=*), intent(in) :: name
    type(entry_t), pointer :: node
    if (.not. associated(head)) then
      allocate(head)
      head%name = name
    else if (head%name == name) then
      head%count = head%count + 1
    else if (llt(name, head%name)) then
      allocate(node)
      node%name = name
      node%next => head
      head => node
    else
      call list_insert(head%next, name)
    end if
  end subroutine list_insert

  subroutine list_remove(head, name, found)
    type(entry_t), pointer :: head
    character(len=*), intent(in) :: name
    logical, intent(out) :: found
    type(entry_t), pointer :: prev, cur
    found = .false.
    nullify(prev)
    cur => head
    do while (associated(cur))
      if (cur%name == name) then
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
  end subroutine list_remove

  integer recursive function list_length(head) result(n)
    type(entry_t), pointer :: head
    if (associated(head)) then
      n = 1 + list_length(head%next)
    else
      n = 0
    end if
  end function list_length

  subroutine list_print(head)
    type(entry_t), pointer :: head
    type(entry_t), pointer :: p
    character(len=80) :: line
    integer :: pos
    line = ''
    pos = 1
    p => head
    do while (associated(p))
      write (line(pos:), '(a,"(",i0,") ")') trim(p%name), p%count
      pos = len_trim(line) + 2
      p => p%next
    end do
    write (*, '(a)') ' list: ' // trim(line)
  end subroutine list_print

  subroutine list_free(head)
    type(entry_t), pointer :: head
    type(entry_t), pointer :: p
    do while (associated(head))
      p => head
      head => head%next
      deallocate(p)
    end do
  end subroutine list_free
end module symtab_list
