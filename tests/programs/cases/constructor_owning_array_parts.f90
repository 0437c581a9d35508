! Structure constructors inside array statements whose array component
! is of a type with allocatable components: each constructor's component
! gets copies of its own of the value's storage (later changes to the
! source do not show), from sections, vector subscripts, function and
! elemental results and scalars, in array assignments, constructors,
! implied DOs, WHERE and nested constructors.
module coap_types
  implicit none
  type t
    integer, allocatable :: p(:)
    integer :: n = 0
  end type
  type h
    type(t) :: e(2)
  end type
  type g
    type(h) :: q(2)
  end type
contains
  subroutine show(label, x)
    character(len=*), intent(in) :: label
    type(h), intent(in) :: x(:)
    integer :: i, j
    character(len=60) :: line
    integer :: at
    line = ''
    at = 1
    do i = 1, size(x)
      do j = 1, 2
        if (allocated(x(i)%e(j)%p)) then
          write (line(at:), '(i2,a,i2,a,i2)') x(i)%e(j)%n, '/', size(x(i)%e(j)%p), '/', sum(x(i)%e(j)%p)
        else
          write (line(at:), '(i2,a)') x(i)%e(j)%n, '/ -/ -'
        end if
        at = at + 9
      end do
      at = at + 1
    end do
    print '(a6,1x,a)', label, trim(line)
  end subroutine
  function mk(k) result(r)
    integer, intent(in) :: k
    type(t) :: r(2)
    r(1)%n = k
    r(2)%n = k + 1
    allocate(r(1)%p(2))
    r(1)%p = k
  end function
  elemental function twice(x) result(r)
    type(t), intent(in) :: x
    type(t) :: r
    r%n = x%n * 2
    if (allocated(x%p)) then
      allocate(r%p(size(x%p)))
      r%p = x%p * 2
    end if
  end function
end module

program constructor_owning_array_parts
  use coap_types
  implicit none
  type(t) :: a(4), s
  type(h) :: ws(3)
  type(g) :: gs(2)
  integer :: v(2) = (/ 3, 1 /), i, k
  logical :: m(3) = (/ .true., .false., .true. /)
  call reset()
  ws = h(a(1:2))
  call spoil()
  call show('sect', ws)
  call reset()
  ws = h(a(v))
  call spoil()
  call show('vect', ws)
  call reset()
  ws = (/ (h(a(i:i+1)), i = 1, 3) /)
  call spoil()
  call show('do', ws)
  call reset()
  ws(2:3) = (/ h(a(v)), h(a(2:3)) /)
  call spoil()
  call show('list', ws)
  call reset()
  ws = h(twice(a(2:3)))
  call spoil()
  call show('elem', ws)
  call reset()
  ws = (/ (h(mk(i)), i = 1, 3) /)
  call show('func', ws)
  call reset()
  s%n = 7
  allocate(s%p(3))
  s%p = 1
  ws = h(s)
  s%p = 5
  call show('scal', ws)
  deallocate(s%p)
  call reset()
  where (m) ws = h(a(3:4))
  call spoil()
  call show('where', ws)
  call reset()
  gs = g(h(a(3:4)))
  call spoil()
  call show('nest', gs(2)%q)
  call reset()
  gs = g((/ h(a(1:2)), h(a(v)) /))
  call spoil()
  call show('nests', gs(1)%q)
  ! repeated: the components given back each time
  do k = 1, 50
    call reset()
    ws = (/ (h(a(i:i+1)), i = 1, 3) /)
  end do
  call show('again', ws)
contains
  subroutine reset()
    integer :: j
    do j = 1, 4
      a(j)%n = j
      if (allocated(a(j)%p)) deallocate(a(j)%p)
      if (j /= 2) then
        allocate(a(j)%p(j))
        a(j)%p = j
      end if
    end do
    do j = 1, 3
      ws(j) = h((/ t(null(), -j), t(null(), -j) /))
    end do
  end subroutine
  subroutine spoil()
    integer :: j
    do j = 1, 4
      if (allocated(a(j)%p)) a(j)%p = 0
    end do
  end subroutine
end program
