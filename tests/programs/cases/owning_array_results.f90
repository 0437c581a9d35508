! Array function results of derived types held in the caller's storage:
! bounds from the dummies or constant, of a type with an allocatable
! component (assigned to whole arrays again and again, to sections, under
! WHERE, passed to assumed-shape and explicit-shape dummies, an inquiry's
! argument), of rank 2 with some components never allocated, of a type
! without allocatable components, and of types with default initial
! values, which each element starts with. The components of each
! statement's result temporary go after the statement: 400 rounds of
! 12 MB results each would exhaust the storage otherwise.
module result_boxes
  implicit none
  type box
    integer, allocatable :: v(:)
    integer :: k
  end type box
  type pt
    real(8) :: x
    integer :: a, b
  end type pt
  type cell
    integer :: k = 5
    real :: x = 1.5
  end type cell
  type tagged
    integer, allocatable :: v(:)
    integer :: k = 9
  end type tagged
contains
  function make(n) result(r)
    integer, intent(in) :: n
    type(box) :: r(n)
    integer :: i
    do i = 1, n
      allocate(r(i)%v(i))
      r(i)%v = i * 10
      r(i)%k = -i
    end do
  end function make
  function three() result(r)
    type(box) :: r(3)
    integer :: i
    do i = 1, 3
      allocate(r(i)%v(2))
      r(i)%v = (/ i, -i /)
      r(i)%k = i
    end do
  end function three
  function grid(n, m) result(r)
    integer, intent(in) :: n, m
    type(box) :: r(n, m)
    integer :: i, j
    do j = 1, m
      do i = 1, n
        if (mod(i + j, 2) == 0) then
          allocate(r(i, j)%v(i + j))
          r(i, j)%v = 100 * i + j
        end if
        r(i, j)%k = i * j
      end do
    end do
  end function grid
  function twice(n) result(r)
    integer, intent(in) :: n
    type(box) :: r(2 * n)
    r(1:n) = make(n)
    r(n + 1:) = make(n)
  end function twice
  function points(n) result(r)
    integer, intent(in) :: n
    type(pt) :: r(n)
    integer :: i
    do i = 1, n
      r(i) = pt(0.5d0 * i, i, -i)
    end do
  end function points
  function cells(n) result(r)
    integer, intent(in) :: n
    type(cell) :: r(n)
    r(n)%k = -1
  end function cells
  function one_cell() result(r)
    type(cell) :: r
    r%x = 2.5
  end function one_cell
  function tags(n) result(r)
    integer, intent(in) :: n
    type(tagged) :: r(n)
    allocate(r(1)%v(2))
    r(1)%v = 3
  end function tags
  function sized(n, length) result(r)
    integer, intent(in) :: n, length
    type(box) :: r(n)
    integer :: i
    do i = 1, n
      allocate(r(i)%v(length))
      r(i)%v(1) = i
    end do
  end function sized
  function grown(n, length) result(r)
    integer, intent(in) :: n, length
    type(box), allocatable :: r(:)
    integer :: i
    allocate(r(n))
    do i = 1, n
      allocate(r(i)%v(length))
      r(i)%v(1) = -i
    end do
  end function grown
  integer function last(b)
    type(box), intent(in) :: b(:)
    last = b(size(b))%v(1)
  end function last
  subroutine show(b)
    type(box), intent(in) :: b(:)
    integer :: i
    do i = 1, size(b)
      print *, 'show', i, b(i)%k, size(b(i)%v), b(i)%v
    end do
  end subroutine show
  subroutine show_fixed(b, n)
    integer, intent(in) :: n
    type(box), intent(in) :: b(n)
    print *, 'fixed', n, b(n)%k, b(n)%v
  end subroutine show_fixed
end module result_boxes

program owning_array_results
  use result_boxes
  implicit none
  type(box) :: c(3), g(2, 3), d(4)
  type(box), allocatable :: a(:)
  type(pt) :: q(4)
  type(cell) :: e(3), s
  type(tagged) :: t(2)
  logical :: mask(3)
  integer :: i, j, n, round
  n = 3
  c = make(3)
  print *, (size(c(i)%v), c(i)%k, i = 1, 3), c(3)%v
  do round = 1, 4
    c = make(n)
  end do
  c(2)%v(1) = 7
  print *, c(1)%v, c(2)%v, c(3)%k
  c = three()
  print *, c(1)%v, c(3)%v, c(2)%k
  allocate(a(3))
  a = make(n)
  print *, size(a), a(3)%v, a(2)%k
  g = grid(2, 3)
  do j = 1, 3
    do i = 1, 2
      if (allocated(g(i, j)%v)) then
        print *, i, j, g(i, j)%k, g(i, j)%v
      else
        print *, i, j, g(i, j)%k, 'none'
      end if
    end do
  end do
  call show(make(2))
  call show(three())
  call show_fixed(make(n), n)
  print *, size(make(n)), size(grid(n, 2), 2)
  c(2:3) = make(2)
  print *, c(1)%v, c(2)%v, c(3)%v, c(3)%k
  c(3:1:-1) = three()
  print *, c(1)%v, c(3)%k
  mask = (/ .true., .false., .true. /)
  where (mask) c = make(3)
  print *, c(1)%v, c(2)%v, c(3)%v
  d = twice(2)
  print *, (d(i)%k, size(d(i)%v), i = 1, 4)
  q = points(4)
  q(2:4) = points(3)
  print *, q(4)%a, q(1), points(2)
  e = cells(3)
  s = one_cell()
  print *, e, s
  t = tags(2)
  print *, t(1)%k, t(2)%k, t(1)%v, allocated(t(2)%v)
  j = 0
  do round = 1, 400
    j = j + last(sized(3, 1000000)) + last(sized(n, 1000000)) + last(grown(n, 1000000))
  end do
  print *, j
end program owning_array_results
