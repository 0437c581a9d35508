! An LRU cache: a doubly linked recency list threaded through hash chains of
! POINTER components, entries moved to the front on use and the least recent
! one evicted, unlinked from both structures; ASSOCIATED with two pointers.
module lru_mod
  implicit none
  integer, parameter :: nbuck = 7
  type entry
    character(len=12) :: key
    integer :: val
    type(entry), pointer :: prev => null(), next => null()
    type(entry), pointer :: chain => null()
  end type
  type bucket
    type(entry), pointer :: first => null()
  end type
  type cache
    type(bucket) :: b(0:nbuck-1)
    type(entry), pointer :: mru => null(), lru => null()
    integer :: n = 0, cap = 4, hits = 0, misses = 0
  end type
contains
  integer function h(key)
    character(len=*), intent(in) :: key
    integer :: i
    h = 7
    do i = 1, len_trim(key)
      h = modulo(h * 33 + ieor(iachar(key(i:i)), 85), nbuck)
    end do
  end function
  function lookup(c, key) result(e)
    type(cache), intent(in) :: c
    character(len=*), intent(in) :: key
    type(entry), pointer :: e
    e => c%b(h(key))%first
    do while (associated(e))
      if (e%key == key) return
      e => e%chain
    end do
  end function
  subroutine detach(c, e)
    type(cache), intent(inout) :: c
    type(entry), pointer :: e
    if (associated(e%prev)) then
      e%prev%next => e%next
    else
      c%mru => e%next
    end if
    if (associated(e%next)) then
      e%next%prev => e%prev
    else
      c%lru => e%prev
    end if
    nullify(e%prev, e%next)
  end subroutine
  subroutine to_front(c, e)
    type(cache), intent(inout) :: c
    type(entry), pointer :: e
    e%next => c%mru
    if (associated(c%mru)) c%mru%prev => e
    c%mru => e
    if (.not. associated(c%lru)) c%lru => e
  end subroutine
  subroutine unchain(c, e)
    type(cache), intent(inout) :: c
    type(entry), pointer :: e
    type(entry), pointer :: p
    integer :: k
    k = h(e%key)
    if (associated(c%b(k)%first, e)) then
      c%b(k)%first => e%chain
    else
      p => c%b(k)%first
      do while (.not. associated(p%chain, e))
        p => p%chain
      end do
      p%chain => e%chain
    end if
  end subroutine
  integer function get(c, key)
    type(cache), intent(inout) :: c
    character(len=*), intent(in) :: key
    type(entry), pointer :: e
    e => lookup(c, key)
    if (associated(e)) then
      c%hits = c%hits + 1
      get = e%val
      call detach(c, e)
      call to_front(c, e)
    else
      c%misses = c%misses + 1
      get = -1
    end if
  end function
  subroutine put(c, key, val)
    type(cache), intent(inout) :: c
    character(len=*), intent(in) :: key
    integer, intent(in) :: val
    type(entry), pointer :: e, old
    integer :: k
    e => lookup(c, key)
    if (associated(e)) then
      e%val = val
      call detach(c, e)
      call to_front(c, e)
      return
    end if
    if (c%n == c%cap) then
      old => c%lru
      call detach(c, old)
      call unchain(c, old)
      write(*,'(a,a)') '  evict ', trim(old%key)
      deallocate(old)
      c%n = c%n - 1
    end if
    allocate(e)
    e%key = key
    e%val = val
    k = h(key)
    e%chain => c%b(k)%first
    c%b(k)%first => e
    call to_front(c, e)
    c%n = c%n + 1
  end subroutine
  subroutine dump(c)
    type(cache), intent(in) :: c
    type(entry), pointer :: e
    character(len=100) :: s
    integer :: k
    s = ''
    e => c%mru
    do while (associated(e))
      s = trim(s) // ' ' // trim(e%key) // '=' // achar(iachar('0') + mod(e%val, 10))
      e => e%next
    end do
    write(*,'(a,i2,a)') 'cache', c%n, trim(s)
    do k = 0, nbuck - 1
      e => c%b(k)%first
      s = ''
      do while (associated(e))
        s = trim(s) // ' ' // e%key(1:3)
        e => e%chain
      end do
      if (s /= '') write(*,'(i4,a)') k, trim(s)
    end do
  end subroutine
end module

program user_ptr_lru_cache
  use lru_mod
  implicit none
  type(cache) :: c
  character(len=12) :: keys(9)
  integer :: i, v
  keys = (/ 'apple       ', 'banana      ', 'cherry      ', 'date        ', 'elder       ', &
            'fig         ', 'grape       ', 'honeydew    ', 'ice         ' /)
  do i = 1, 5
    call put(c, keys(i), i)
  end do
  call dump(c)
  v = get(c, 'cherry')
  v = get(c, 'banana') + v * 10
  write(*,'(a,i4)') 'got', v
  write(*,'(a,i4)') 'miss', get(c, 'apple')
  call put(c, 'fig', 6)
  call put(c, 'cherry', 33)
  call put(c, 'grape', 7)
  call dump(c)
  do i = 9, 1, -2
    v = get(c, keys(i))
    if (v < 0) call put(c, keys(i), 100 + i)
  end do
  call dump(c)
  write(*,'(a,2i4)') 'hits/misses', c%hits, c%misses
end program user_ptr_lru_cache
