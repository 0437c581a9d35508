module dlist
  implicit none
  type node
    integer :: key
    real :: vals(4)
    type(node), pointer :: prev => null(), next => null()
  end type node
  type list
    type(node), pointer :: head => null(), tail => null()
    integer :: n = 0
  end type list
  interface insert
    module procedure insert_sorted, insert_many
  end interface
  interface operator(.in.)
    module procedure contains_key
  end interface
contains
  subroutine insert_sorted(l, key)
    type(list), intent(inout) :: l
    integer, intent(in) :: key
    type(node), pointer :: p, q
    integer :: k
    allocate(p)
    p%key = key
    p%vals = (/ (real(key * k), k = 1, 4) /)
    q => l%head
    do while (associated(q))
      if (q%key > key) exit
      q => q%next
    end do
    if (.not. associated(q)) then
      p%prev => l%tail
      if (associated(l%tail)) then
        l%tail%next => p
      else
        l%head => p
      end if
      l%tail => p
    else
      p%next => q
      p%prev => q%prev
      if (associated(q%prev)) then
        q%prev%next => p
      else
        l%head => p
      end if
      q%prev => p
    end if
    l%n = l%n + 1
  end subroutine insert_sorted

  subroutine insert_many(l, keys)
    type(list), intent(inout) :: l
    integer, intent(in) :: keys(:)
    integer :: i
    do i = 1, size(keys)
      call insert_sorted(l, keys(i))
    end do
  end subroutine insert_many

  logical function contains_key(key, l)
    integer, intent(in) :: key
    type(list), intent(in) :: l
    type(node), pointer :: q
    contains_key = .false.
    q => l%head
    do while (associated(q))
      if (q%key == key) then
        contains_key = .true.
        return
      end if
      q => q%next
    end do
  end function contains_key

  subroutine remove_key(l, key)
    type(list), intent(inout) :: l
    integer, intent(in) :: key
    type(node), pointer :: q
    q => l%head
    do while (associated(q))
      if (q%key == key) exit
      q => q%next
    end do
    if (.not. associated(q)) return
    if (associated(q%prev)) then
      q%prev%next => q%next
    else
      l%head => q%next
    end if
    if (associated(q%next)) then
      q%next%prev => q%prev
    else
      l%tail => q%prev
    end if
    deallocate(q)
    l%n = l%n - 1
  end subroutine remove_key

  function keys_of(l, backward) result(k)
    type(list), intent(in) :: l
    logical, intent(in), optional :: backward
    integer, pointer :: k(:)
    type(node), pointer :: q
    integer :: i
    logical :: back
    back = .false.
    if (present(backward)) back = backward
    allocate(k(l%n))
    if (back) then
      q => l%tail
    else
      q => l%head
    end if
    do i = 1, l%n
      k(i) = q%key
      if (back) then
        q => q%prev
      else
        q => q%next
      end if
    end do
  end function keys_of
end module dlist
