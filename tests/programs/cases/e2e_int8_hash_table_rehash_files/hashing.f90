module hashing
  implicit none
  integer, parameter :: i8 = selected_int_kind(18), i2 = selected_int_kind(4), i1 = selected_int_kind(2)
  integer(i8), parameter :: mask32 = 4294967295_i8
contains
  pure integer(i8) function fnv1a(s)
    character(len=*), intent(in) :: s
    integer :: i
    fnv1a = 2166136261_i8
    do i = 1, len(s)
      fnv1a = ieor(fnv1a, int(iachar(s(i:i)), i8))
      fnv1a = iand(fnv1a * 16777619_i8, mask32)
    end do
  end function fnv1a
  pure integer(i8) function mix32(h0)
    integer(i8), intent(in) :: h0
    integer(i8) :: h
    h = h0
    h = ieor(h, ishft(h, -16))
    h = iand(h * 73244475_i8, mask32)
    h = ieor(h, ishft(h, -16))
    mix32 = h
  end function mix32
  pure integer(i8) function rotl32(h, k)
    integer(i8), intent(in) :: h
    integer, intent(in) :: k
    rotl32 = ishftc(h, k, 32)
  end function rotl32
  function nibbles(h) result(s)
    integer(i8), intent(in) :: h
    character(len=8) :: s
    character(len=16), parameter :: hexd = '0123456789abcdef'
    integer :: i, d
    do i = 0, 7
      d = int(ibits(h, 4 * (7 - i), 4))
      s(i+1:i+1) = hexd(d+1:d+1)
    end do
  end function nibbles
end module hashing

module keyed_table
  use hashing
  implicit none
  type slot
    integer(i8) :: key = -1_i8
    character(len=12) :: name = ' '
    integer :: hits = 0
  end type slot
  type(slot), allocatable, save :: tab(:)
  integer, save :: used = 0, probes = 0
contains
  subroutine init(n)
    integer, intent(in) :: n
    if (allocated(tab)) deallocate(tab)
    allocate(tab(0:n-1))
    used = 0
  end subroutine init
  recursive subroutine insert(name)
    character(len=*), intent(in) :: name
    integer(i8) :: k
    integer :: pos, n
    type(slot), allocatable :: old(:)
    n = size(tab)
    if (4 * (used + 1) > 3 * n) then
      allocate(old(0:n-1))
      old = tab
      call init(2 * n)
      do pos = 0, n - 1
        if (old(pos)%key >= 0) then
          call insert(trim(old(pos)%name))
          tab(find(trim(old(pos)%name)))%hits = old(pos)%hits
        end if
      end do
      deallocate(old)
    end if
    k = fnv1a(name)
    pos = int(modulo(mix32(k), int(size(tab), i8)))
    do
      probes = probes + 1
      if (tab(pos)%key < 0) then
        tab(pos)%key = k; tab(pos)%name = name; tab(pos)%hits = 1
        used = used + 1
        return
      else if (tab(pos)%key == k .and. tab(pos)%name == name) then
        tab(pos)%hits = tab(pos)%hits + 1
        return
      end if
      pos = mod(pos + 1, size(tab))
    end do
  end subroutine insert
  integer function find(name) result(pos)
    character(len=*), intent(in) :: name
    integer(i8) :: k
    integer :: tries
    k = fnv1a(name)
    pos = int(modulo(mix32(k), int(size(tab), i8)))
    do tries = 1, size(tab)
      if (tab(pos)%key < 0) exit
      if (tab(pos)%key == k .and. tab(pos)%name == name) return
      pos = mod(pos + 1, size(tab))
    end do
    pos = -1
  end function find
end module keyed_table
