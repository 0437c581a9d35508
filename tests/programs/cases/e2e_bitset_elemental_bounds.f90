! A bit-set type: elemental defined operators and assignment, an elemental
! function sizing a module function's result, bit intrinsics and MVBITS.
module bitsets
  implicit none
  integer, parameter :: nw = 3
  type bitset
    integer :: w(nw) = 0
  end type
  interface operator(.union.)
    module procedure set_union
  end interface
  interface operator(.inter.)
    module procedure set_inter
  end interface
  interface operator(==)
    module procedure set_eq
  end interface
  interface assignment(=)
    module procedure from_list
  end interface
contains
  elemental function set_union(a, b) result(c)
    type(bitset), intent(in) :: a, b
    type(bitset) :: c
    c%w = ior(a%w, b%w)
  end function
  elemental function set_inter(a, b) result(c)
    type(bitset), intent(in) :: a, b
    type(bitset) :: c
    c%w = iand(a%w, b%w)
  end function
  elemental logical function set_eq(a, b)
    type(bitset), intent(in) :: a, b
    set_eq = all(a%w == b%w)
  end function
  subroutine from_list(s, list)
    type(bitset), intent(out) :: s
    integer, intent(in) :: list(:)
    integer :: i
    do i = 1, size(list)
      call insert(s, list(i))
    end do
  end subroutine
  subroutine insert(s, k)
    type(bitset), intent(inout) :: s
    integer, intent(in) :: k
    s%w(k / 32 + 1) = ibset(s%w(k / 32 + 1), mod(k, 32))
  end subroutine
  elemental integer function card(s)
    type(bitset), intent(in) :: s
    integer :: i, j
    card = 0
    do i = 1, nw
      do j = 0, 31
        if (btest(s%w(i), j)) card = card + 1
      end do
    end do
  end function
  function members(s) result(m)
    type(bitset), intent(in) :: s
    integer :: m(card(s))
    integer :: i, j, n
    n = 0
    do i = 1, nw
      do j = 0, 31
        if (btest(s%w(i), j)) then
          n = n + 1
          m(n) = 32 * (i - 1) + j
        end if
      end do
    end do
  end function
end module

program sets
  use bitsets
  implicit none
  type(bitset) :: a, b, c, arr(3)
  integer :: i
  a = (/ 1, 3, 5, 31, 32, 64, 95 /)
  b = (/ (i, i = 0, 95, 3) /)
  c = a .union. b
  write (*, '(a,i3,a,i3,a,i3)') 'card a', card(a), ' b', card(b), ' a|b', card(c)
  write (*, '(a,20i3)') 'a&b =', members(a .inter. b)
  write (*, '(a,3z9)') 'words', c%w
  arr(1) = a
  arr(2) = b
  arr(3) = (/ 0, 95 /)
  write (*, '(a,3i4)') 'cards', card(arr)
  write (*, '(a,3i4)') 'with a', card(arr .inter. a)
  write (*, '(a,6l2)') 'eq', arr == a, (arr .union. a) == c
  write (*, '(a,5i12)') 'shifts', ishft(c%w, -4), ishftc(a%w(1), 5, 8), ibits(b%w(2), 3, 9)
  write (*, '(a,b34.32)') 'bits', a%w(1)
  write (*, '(a,o12)') 'octal', not(a%w(1))
  i = 0
  call mvbits(a%w(1), 0, 8, i, 16)
  write (*, '(a,i10,i4)') 'mvbits', i, popc(i)
contains
  integer function popc(x)
    integer, intent(in) :: x
    integer :: y
    popc = 0
    y = x
    do while (y /= 0)
      popc = popc + iand(y, 1)
      y = ishft(y, -1)
    end do
  end function
end program
