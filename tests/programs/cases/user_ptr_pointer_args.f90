module probe_mod
  implicit none
  integer, target, save :: pool(0:9)
  integer, pointer, save :: cursor(:) => null()
  type box
    integer, allocatable :: v(:)
    character(len=4) :: nm = 'box'
  end type box
contains
  subroutine take(p, q)
    integer, pointer :: p(:)
    integer, pointer, optional :: q(:)
    if (associated(p)) then
      write(*,'(a,i3,i3)') 'take p', lbound(p), size(p)
    else
      write(*,'(a)') 'take p null'
    end if
    if (present(q)) then
      write(*,'(a,l2)') 'q present, assoc', associated(q)
    else
      write(*,'(a)') 'q absent'
    end if
  end subroutine take
  subroutine every_other(a, p)
    integer, intent(in), target :: a(:)
    integer, pointer :: p(:)
    p => a(::2)
  end subroutine every_other
  function sq(n) result(p)
    integer, intent(in) :: n
    integer, pointer :: p(:)
    integer :: i
    allocate(p(n))
    p = (/ (i*i, i = 1, n) /)
  end function sq
  elemental integer function boxlen(b)
    type(box), intent(in) :: b
    if (allocated(b%v)) then
      boxlen = size(b%v)
    else
      boxlen = -1
    end if
  end function boxlen
end module probe_mod

program user_ptr_pointer_args
  use probe_mod
  implicit none
  integer, pointer :: p(:), q(:,:), r(:,:), w(:)
  integer, target :: base(0:5), m(3,4), arg(7)
  character(len=5), target :: names(4)
  character(len=5), pointer :: cp(:)
  type(box) :: bs(3)
  integer :: i, ios
  base = (/ (i, i = 0, 5) /)
  p => base
  write(*,'(a,2i3)') 'whole lb/ub', lbound(p), ubound(p)
  p => base(:)
  write(*,'(a,2i3)') 'sect lb/ub', lbound(p), ubound(p)
  call take(p)
  nullify(p)
  call take(p, p)
  call take(null(p))
  m = reshape((/ (i, i = 1, 12) /), (/ 3, 4 /))
  q => m
  r => q(2:, ::2)
  write(*,'(a,4i3)') 'r bounds', lbound(r), ubound(r)
  write(*,'(2i4)') transpose(r)
  arg = (/ (10*i, i = 1, 7) /)
  call every_other(arg, w)
  write(*,'(a,4i4)') 'every other', w
  w(2) = 0
  write(*,'(a,7i4)') 'arg', arg
  pool = (/ (i*3, i = 0, 9) /)
  cursor => pool(3:6)
  write(*,'(a,4i4,2i3)') 'cursor', cursor, lbound(cursor), ubound(cursor)
  write(*,'(a,i5)') 'sum sq', sum(sq(5))
  p => sq(4)
  write(*,'(a,4i4)') 'sq', p
  deallocate(p)
  names = (/ 'one  ', 'two  ', 'three', 'four ' /)
  cp => names(2:4)
  write(*,'(a,3(1x,a))') 'cp', cp
  write(*,'(a,a)') 'substr ', cp(2)(2:4)
  cp(3)(1:1) = 'F'
  write(*,'(4(a,1x))') names
  allocate(bs(1)%v(3), bs(3)%v(0))
  bs(1)%v = (/ 1, 2, 3 /)
  write(*,'(a,3i3)') 'boxlen', boxlen(bs)
  bs(2) = bs(1)
  bs(1)%v(1) = 50
  write(*,'(a,3i3,3i3)') 'copies', bs(1)%v, bs(2)%v
  bs(2:3) = bs(1:2)
  write(*,'(a,3i3)') 'shifted', boxlen(bs)
  write(*,'(a,3i3)') 'bs3', bs(3)%v
  allocate(p(2))
  allocate(p(3), stat=ios)
  write(*,'(a,l2)') 'realloc ptr ok', ios == 0
  allocate(bs(1)%v(2), stat=ios)
  write(*,'(a,l2)') 'realloc alloc fails', ios /= 0
  where (pool > 10) pool = -pool
  write(*,'(10i4)') pool
  where (cursor < 0) cursor = 0
  write(*,'(10i4)') pool
end program user_ptr_pointer_args
