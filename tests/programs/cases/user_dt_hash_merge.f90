! A chained hash table (an array of bucket heads, each a linked list of
! entries) and a recursive merge sort of an array of records whose
! results are arrays of the record type with run-time sizes.
module symtab_mod
  implicit none
  integer, parameter :: nbuckets = 7
  type entry
    character(len=10) :: key
    integer :: value
    type(entry), pointer :: next => null()
  end type entry
  type bucket
    type(entry), pointer :: head => null()
    integer :: n = 0
  end type bucket
  type rec
    character(len=10) :: key
    integer :: value
  end type rec
  type(bucket), save :: table(0:nbuckets - 1)
contains
  integer function hash(s)
    character(len=*), intent(in) :: s
    integer :: i
    hash = 0
    do i = 1, len_trim(s)
      hash = mod(hash * 31 + iachar(s(i:i)), nbuckets)
    end do
  end function hash

  subroutine put(key, value)
    character(len=*), intent(in) :: key
    integer, intent(in) :: value
    type(entry), pointer :: e
    integer :: h
    h = hash(key)
    e => table(h)%head
    do while (associated(e))
      if (e%key == key) then
        e%value = value
        return
      end if
      e => e%next
    end do
    allocate(e)
    e%key = key
    e%value = value
    e%next => table(h)%head
    table(h)%head => e
    table(h)%n = table(h)%n + 1
  end subroutine put

  logical function get(key, value)
    character(len=*), intent(in) :: key
    integer, intent(out) :: value
    type(entry), pointer :: e
    e => table(hash(key))%head
    get = .false.
    value = 0
    do while (associated(e))
      if (e%key == key) then
        value = e%value
        get = .true.
        return
      end if
      e => e%next
    end do
  end function get

  subroutine drop(key)
    character(len=*), intent(in) :: key
    type(entry), pointer :: e, prev
    integer :: h
    h = hash(key)
    nullify(prev)
    e => table(h)%head
    do while (associated(e))
      if (e%key == key) then
        if (associated(prev)) then
          prev%next => e%next
        else
          table(h)%head => e%next
        end if
        deallocate(e)
        table(h)%n = table(h)%n - 1
        return
      end if
      prev => e
      e => e%next
    end do
  end subroutine drop

  function dump() result(r)
    type(rec), pointer :: r(:)
    type(entry), pointer :: e
    integer :: h, k
    allocate(r(sum(table%n)))
    k = 0
    do h = 0, nbuckets - 1
      e => table(h)%head
      do while (associated(e))
        k = k + 1
        r(k) = rec(e%key, e%value)
        e => e%next
      end do
    end do
  end function dump

  recursive function msort(a) result(s)
    type(rec), intent(in) :: a(:)
    type(rec) :: s(size(a))
    integer :: m
    if (size(a) <= 1) then
      s = a
      return
    end if
    m = size(a) / 2
    s = merged(msort(a(1:m)), msort(a(m + 1:)))
  end function msort

  function merged(x, y) result(z)
    type(rec), intent(in) :: x(:), y(:)
    type(rec) :: z(size(x) + size(y))
    integer :: i, j, k
    i = 1; j = 1
    do k = 1, size(z)
      if (j > size(y)) then
        z(k) = x(i); i = i + 1
      else if (i > size(x)) then
        z(k) = y(j); j = j + 1
      else if (x(i)%key <= y(j)%key) then
        z(k) = x(i); i = i + 1
      else
        z(k) = y(j); j = j + 1
      end if
    end do
  end function merged
end module symtab_mod

program hash_merge
  use symtab_mod
  implicit none
  character(len=10) :: words(12)
  type(rec), pointer :: items(:)
  type(rec), allocatable :: sorted(:)
  integer :: i, v
  logical :: ok

  words = (/ 'pear      ', 'apple     ', 'fig       ', 'kiwi      ', 'banana    ', &
             'cherry    ', 'date      ', 'grape     ', 'lemon     ', 'mango     ', &
             'apple     ', 'fig       ' /)
  do i = 1, size(words)
    call put(words(i), i * 10)
  end do
  write (*, '(a,7i3)') 'bucket sizes', table%n
  ok = get('apple', v)
  write (*, '(a,l2,i5)') 'apple', ok, v
  ok = get('plum', v)
  write (*, '(a,l2,i5)') 'plum ', ok, v
  call drop('kiwi')
  call drop('plum')
  call drop('fig')
  write (*, '(a,7i3,a,i0)') 'after drops ', table%n, ' total ', sum(table%n)
  items => dump()
  allocate(sorted(size(items)))
  sorted = msort(items)
  do i = 1, size(sorted)
    write (*, '(i3,1x,a10,i5)') i, sorted(i)%key, sorted(i)%value
  end do
  write (*, '(a,l2)') 'ordered', all(sorted(1:size(sorted) - 1)%key <= sorted(2:)%key)
  write (*, '(a,i0)') 'sum of values ', sum(sorted%value)
  sorted = msort(sorted(size(sorted):1:-1))
  write (*, '(a,a,1x,a)') 'first/last ', trim(sorted(1)%key), trim(sorted(size(sorted))%key)
  deallocate(items)
end program hash_merge
