module symtab
  implicit none
  integer, parameter :: keylen = 12
  type entry
    character(len=keylen) :: key = ' '
    integer :: kind = 0
    real :: value = 0.0
  end type entry
  type table
    type(entry), pointer :: e(:) => null()
    integer :: n = 0
  end type table
  interface lookup
    module procedure lookup_name, lookup_index
  end interface
  interface operator(.in.)
    module procedure has_key
  end interface
contains
  subroutine insert(t, key, kind, value)
    type(table), intent(inout) :: t
    character(len=*), intent(in) :: key
    integer, intent(in) :: kind
    real, intent(in) :: value
    type(entry), pointer :: tmp(:)
    integer :: i
    do i = 1, t%n
      if (t%e(i)%key == key) then
        t%e(i)%value = value
        t%e(i)%kind = kind
        return
      end if
    end do
    if (.not. associated(t%e)) then
      allocate(t%e(2))
    else if (t%n == size(t%e)) then
      allocate(tmp(2*size(t%e)))
      tmp(1:t%n) = t%e(1:t%n)
      deallocate(t%e)
      t%e => tmp
    end if
    t%n = t%n + 1
    t%e(t%n) = entry(key, kind, value)
  end subroutine insert
  function lookup_name(t, key) result(p)
    type(table), intent(in) :: t
    character(len=*), intent(in) :: key
    type(entry), pointer :: p
    integer :: i
    nullify(p)
    do i = 1, t%n
      if (t%e(i)%key == key) then
        p => t%e(i)
        return
      end if
    end do
  end function lookup_name
  function lookup_index(t, i) result(p)
    type(table), intent(in) :: t
    integer, intent(in) :: i
    type(entry), pointer :: p
    nullify(p)
    if (i >= 1 .and. i <= t%n) p => t%e(i)
  end function lookup_index
  logical function has_key(key, t)
    character(len=*), intent(in) :: key
    type(table), intent(in) :: t
    has_key = associated(lookup_name(t, key))
  end function has_key
  function keys_of_kind(t, k) result(ks)
    type(table), intent(in) :: t
    integer, intent(in) :: k
    character(len=keylen), pointer :: ks(:)
    integer :: i, c
    allocate(ks(count(t%e(1:t%n)%kind == k)))
    c = 0
    do i = 1, t%n
      if (t%e(i)%kind == k) then
        c = c + 1
        ks(c) = t%e(i)%key
      end if
    end do
  end function keys_of_kind
end module symtab
