! Temporaries of a type with ALLOCATABLE components: function results
! used in nested expressions and as actual arguments, chains of defined
! operators, array constructors of function results, elemental functions
! over arrays of such a type, SAVEd and module variables of it, and
! absent OPTIONAL arguments of it.
module bag_mod
  implicit none
  type bag
    integer, allocatable :: v(:)
  end type bag
  type(bag), save :: registry(3)
  interface operator(+)
    module procedure merge_bags
  end interface
  interface operator(.times.)
    module procedure scale_bag
  end interface
contains
  function mk(v) result(b)
    integer, intent(in) :: v(:)
    type(bag) :: b
    allocate(b%v(size(v)))
    b%v = v
  end function mk
  function merge_bags(a, b) result(c)
    type(bag), intent(in) :: a, b
    type(bag) :: c
    allocate(c%v(size(a%v) + size(b%v)))
    c%v(1:size(a%v)) = a%v
    c%v(size(a%v) + 1:) = b%v
  end function merge_bags
  function scale_bag(k, a) result(c)
    integer, intent(in) :: k
    type(bag), intent(in) :: a
    type(bag) :: c
    allocate(c%v(size(a%v)))
    c%v = k * a%v
  end function scale_bag
  elemental integer function total(b)
    type(bag), intent(in) :: b
    total = 0
    if (allocated(b%v)) total = sum(b%v)
  end function total
  elemental integer function cnt(b)
    type(bag), intent(in) :: b
    cnt = 0
    if (allocated(b%v)) cnt = size(b%v)
  end function cnt
  function text(b) result(s)
    type(bag), intent(in) :: b
    character(len=60) :: s
    integer :: i
    s = '{'
    if (allocated(b%v)) then
      do i = 1, size(b%v)
        write (s(len_trim(s) + 1:), '(i0,a)') b%v(i), trim(merge(', ', '  ', i < size(b%v)))
        if (i < size(b%v)) s = trim(s) // ' '
      end do
    end if
    s = trim(s) // '}'
  end function text
  subroutine describe(tag, b, extra)
    character(len=*), intent(in) :: tag
    type(bag), intent(in) :: b
    type(bag), intent(in), optional :: extra
    if (present(extra)) then
      write (*, '(a,": ",a," + ",a)') tag, trim(text(b)), trim(text(extra))
    else
      write (*, '(a,": ",a)') tag, trim(text(b))
    end if
  end subroutine describe
  subroutine remember(b)
    type(bag), intent(in) :: b
    type(bag), save :: last
    integer, save :: n = 0
    if (allocated(last%v)) call describe('  previous', last)
    last = b
    n = mod(n, 3) + 1
    registry(n) = b
  end subroutine remember
end module bag_mod

program alloc_temps
  use bag_mod
  implicit none
  type(bag) :: a, b, c, arr(4)
  integer :: i

  a = mk((/ 1, 2, 3 /))
  b = mk((/ 10, 20 /))
  c = a + b + (2 .times. a)
  call describe('c', c)
  call describe('a+b', a + b, extra=(3 .times. b))
  write (*, '(a,i0,1x,i0)') 'total/count of nested', total(mk((/ 4, 5 /)) + c), &
       cnt(a + a + a)
  call describe('inline', mk((/ 7 /)) + mk((/ 8, 9 /)))
  arr = (/ a, b, a + b, mk((/ 100 /)) /)
  write (*, '(a,4i5)') 'totals', total(arr)
  write (*, '(a,4i5)') 'counts', cnt(arr)
  write (*, '(a,2i5)') 'section totals', total(arr(2:4:2))
  arr(1) = arr(4) + arr(1)
  arr(4) = 3 .times. arr(4)
  do i = 1, 4
    call describe('arr', arr(i))
  end do
  write (*, '(a,i0)') 'sum over arr ', sum(total(arr))
  do i = 1, 4
    call remember(arr(i))
  end do
  write (*, '(a,3i5)') 'registry totals', total(registry)
  call describe('registry(1)', registry(1), registry(2))
  deallocate(arr(2)%v)
  write (*, '(a,4i5)') 'after dealloc', cnt(arr)
  arr(2) = arr(3)
  arr(3)%v(1) = -1
  call describe('arr(2)', arr(2))
  call describe('arr(3)', arr(3))
end program alloc_temps
