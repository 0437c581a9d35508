module lru_cache
  implicit none
  private
  public :: node, node_ptr, cache_t, cache_init, cache_get, cache_put, cache_dump, cache_free

  type node
    character(len=12) :: key
    integer :: value
    type(node), pointer :: prev => null(), next => null(), chain => null()
  end type node

  type node_ptr
    type(node), pointer :: p => null()
  end type node_ptr

  type cache_t
    integer :: capacity = 0, size = 0, hits = 0, misses = 0, evictions = 0
    type(node), pointer :: head => null(), tail => null()
    type(node_ptr), pointer :: buckets(:) => null()
  end type cache_t

contains

  integer function hash(key, nb)
    character(len=*), intent(in) :: key
    integer, intent(in) :: nb
    integer :: i
    hash = 7
    do i = 1, len_trim(key)
      hash = mod(hash * 31 + iachar(key(i:i)), 1000003)
    end do
    hash = mod(hash, nb) + 1
  end function hash

  subroutine cache_init(c, capacity, nbuckets)
    type(cache_t), intent(out) :: c
    integer, intent(in) :: capacity, nbuckets
    c%capacity = capacity
    allocate(c%buckets(nbuckets))
  end subroutine cache_init

  function find(c, key) result(p)
    type(cache_t), intent(in) :: c
    character(len=*), intent(in) :: key
    type(node), pointer :: p
    p => c%buckets(hash(key, size(c%buckets)))%p
    do while (associated(p))
      if (p%key == key) return
      p => p%chain
    end do
  end function find

  subroutine unlink(c, p)
    type(cache_t), intent(inout) :: c
    type(node), pointer :: p
    if (associated(p%prev)) then
      p%prev%next => p%next
    else
      c%head => p%next
    end if
    if (associated(p%next)) then
      p%next%prev => p%prev
    else
      c%tail => p%prev
    end if
    nullify(p%prev, p%next)
  end subroutine unlink

  subroutine push_front(c, p)
    type(cache_t), intent(inout) :: c
    type(node), pointer :: p
    p%next => c%head
    nullify(p%prev)
    if (associated(c%head)) c%head%prev => p
    c%head => p
    if (.not. associated(c%tail)) c%tail => p
  end subroutine push_front

  subroutine drop_from_bucket(c, p)
    type(cache_t), intent(inout) :: c
    type(node), pointer :: p
    type(node), pointer :: q
    integer :: b
    b = hash(p%key, size(c%buckets))
    if (associated(c%buckets(b)%p, p)) then
      c%buckets(b)%p => p%chain
      return
    end if
    q => c%buckets(b)%p
    do while (associated(q%chain))
      if (associated(q%chain, p)) then
        q%chain => p%chain
        return
      end if
      q => q%chain
    end do
  end subroutine drop_from_bucket

  logical function cache_get(c, key, value)
    type(cache_t), intent(inout) :: c
    character(len=*), intent(in) :: key
    integer, intent(out) :: value
    type(node), pointer :: p
    p => find(c, key)
    cache_get = associated(p)
    if (cache_get) then
      value = p%value
      c%hits = c%hits + 1
      call unlink(c, p)
      call push_front(c, p)
    else
      value = -1
      c%misses = c%misses + 1
    end if
  end function cache_get

  subroutine cache_put(c, key, value)
    type(cache_t), intent(inout) :: c
    character(len=*), intent(in) :: key
    integer, intent(in) :: value
    type(node), pointer :: p
    integer :: b
    p => find(c, key)
    if (associated(p)) then
      p%value = value
      call unlink(c, p)
      call push_front(c, p)
      return
    end if
    if (c%size == c%capacity) then
      p => c%tail
      call unlink(c, p)
      call drop_from_bucket(c, p)
      write(*,'(3a)') '  evict ', trim(p%key), ''
      deallocate(p)
      c%size = c%size - 1
      c%evictions = c%evictions + 1
    end if
    allocate(p)
    p%key = key
    p%value = value
    b = hash(key, size(c%buckets))
    p%chain => c%buckets(b)%p
    c%buckets(b)%p => p
    call push_front(c, p)
    c%size = c%size + 1
  end subroutine cache_put

  subroutine cache_dump(c)
    type(cache_t), intent(in) :: c
    type(node), pointer :: p
    character(len=200) :: line
    integer :: k
    line = ''
    k = 0
    p => c%head
    do while (associated(p))
      write(line(k+1:), '(a,"=",i0," ")') trim(p%key), p%value
      k = len_trim(line) + 1
      p => p%next
    end do
    write(*,'(a,i0,a,a)') '  [', c%size, '] ', trim(line)
  end subroutine cache_dump

  subroutine cache_free(c)
    type(cache_t), intent(inout) :: c
    type(node), pointer :: p, q
    p => c%head
    do while (associated(p))
      q => p%next
      deallocate(p)
      p => q
    end do
    nullify(c%head, c%tail)
    deallocate(c%buckets)
    c%size = 0
  end subroutine cache_free
end module lru_cache

program lru_demo
  use lru_cache
  implicit none
  type(cache_t) :: c
  character(len=8) :: cmd
  character(len=12) :: key
  integer :: value, ios
  character(len=80) :: line
  call cache_init(c, 4, 3)
  do
    read(*,'(a)', iostat=ios) line
    if (ios /= 0) exit
    if (line(1:1) == '#' .or. len_trim(line) == 0) cycle
    read(line, *, iostat=ios) cmd
    select case (cmd)
    case ('put')
      read(line, *, iostat=ios) cmd, key, value
      if (ios /= 0) then
        write(*,'(2a)') 'bad put: ', trim(line)
        cycle
      end if
      call cache_put(c, key, value)
      write(*,'(a,a,a,i0)') 'put ', trim(key), ' ', value
    case ('get')
      read(line, *) cmd, key
      if (cache_get(c, key, value)) then
        write(*,'(a,a,a,i0)') 'get ', trim(key), ' -> ', value
      else
        write(*,'(a,a,a)') 'get ', trim(key), ' -> miss'
      end if
    case ('dump')
      call cache_dump(c)
    case default
      write(*,'(2a)') 'unknown command ', trim(cmd)
    end select
  end do
  write(*,'(a,i0,a,i0,a,i0)') 'hits ', c%hits, ' misses ', c%misses, ' evictions ', c%evictions
  call cache_free(c)
  write(*,'(a,l2)') 'freed', .not. associated(c%head)
end program lru_demo
