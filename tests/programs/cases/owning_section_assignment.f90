! Array assignments of a type with allocatable components where the target
! or the value is a section, a vector-subscripted reference, a scalar or a
! function result (into fixed, allocatable and assumed-shape arrays):
! each target element owns a copy of the value's components, the old ones
! released; overlapping and reversed sections read the value first. The
! types come from a module, one nested in another.
module shelves
  implicit none
  type box
    integer, allocatable :: v(:)
    integer :: k
  end type box
  type crate
    type(box) :: b(2)
    character(len=2) :: tag
  end type crate
contains
  subroutine fill(x, base)
    type(box), intent(inout) :: x(:)
    integer, intent(in) :: base
    integer :: i
    do i = 1, size(x)
      if (allocated(x(i)%v)) deallocate(x(i)%v)
      allocate(x(i)%v(i))
      x(i)%v = base + i
      x(i)%k = base + i
    end do
  end subroutine fill
  function make_boxes(n) result(r)
    integer, intent(in) :: n
    type(box), allocatable :: r(:)
    allocate(r(n))
    call fill(r, 100)
  end function make_boxes
  subroutine shift(x)
    type(box), intent(inout) :: x(:)
    x(2:) = x(:size(x) - 1)
  end subroutine shift
  subroutine show(label, x)
    character(len=*), intent(in) :: label
    type(box), intent(in) :: x(:)
    integer :: i
    write (*, '(a)', advance='no') label
    do i = 1, size(x)
      if (allocated(x(i)%v)) then
        write (*, '(1x,i0,":",i0,"/",i0)', advance='no') x(i)%k, size(x(i)%v), sum(x(i)%v)
      else
        write (*, '(1x,i0,":-")', advance='no') x(i)%k
      end if
    end do
    write (*, '(a)') ''
  end subroutine show
end module shelves

program owning_section_assignment
  use shelves
  implicit none
  type(box) :: z(4), w(4), m(2, 3), e
  type(box), allocatable :: za(:)
  type(crate) :: c(3), d
  integer :: idx(2), i, n
  call fill(w, 10)
  call fill(z, 0)
  z(1:2) = w(2:3)
  w(2)%v(1) = -1
  call show('section', z)
  call fill(z, 0)
  z(2:4) = z(1:3)
  call show('overlap up', z)
  call fill(z, 0)
  z(1:3) = z(2:4)
  call show('overlap down', z)
  call fill(z, 0)
  z = z(4:1:-1)
  call show('reversed', z)
  z(1:2) = z(1:2)
  call show('itself', z)
  z(2:4:2) = w(1)
  z(2)%v(1) = 99
  call show('scalar', z)
  call show('source', w)
  e%k = 7
  z(3:4) = e
  call show('unallocated', z)
  idx = (/ 4, 1 /)
  z(idx) = w(3:4)
  call show('vector target', z)
  z(2:3) = w(idx)
  call show('vector value', z)
  n = 0
  z(3:n) = w(1:n)
  call show('empty', z)
  z(2:4) = make_boxes(3)
  call show('result', z(2:4))
  allocate(za(3))
  za(1:2) = z(3:4)
  za(3) = za(1)
  call shift(za)
  za(1)%v = 7
  call show('dummy', za)
  call fill(m(1, :), 20)
  call fill(m(2, :), 30)
  m(2, 2:3) = m(1, 1:2)
  m(1, :) = m(2, 3:1:-1)
  call show('row 1', m(1, :))
  call show('row 2', m(2, :))
  do i = 1, 3
    call fill(c(i)%b, 10 * i)
    c(i)%tag = char(96 + i) // '!'
  end do
  c(2:3) = c(1:2)
  d = c(3)
  c(1)%b(1)%v = 0
  c(3)%b(2)%v = 0
  write (*, '(3(1x,a))') (c(i)%tag, i = 1, 3)
  do i = 1, 3
    call show('crate', c(i)%b)
  end do
  call show('copy', d%b)
  c(1)%b(2:1:-1) = c(3)%b
  call show('component', c(1)%b)
end program owning_section_assignment
