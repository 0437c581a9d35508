! Structure constructors whose allocatable array component takes a value
! of a shape known only once it is evaluated: function references, array
! constructors of array-valued items or of run-time trip counts. The value
! is evaluated once (each function called once per item), the component
! gets storage of its shape and, of a type with allocatable components,
! each element copies of its own. Array function results referenced in
! an implied DO go at each iteration. Numeric values are converted to
! the components' types. Every statement runs twice.
module component_once_types
  implicit none
  type bag
    integer :: n
    integer, allocatable :: v(:)
  end type bag
  type box
    type(bag), allocatable :: b(:)
  end type box
  type ivec
    integer, allocatable :: v(:)
  end type ivec
  type mixed
    real, allocatable :: r(:)
    complex, allocatable :: c(:)
    integer, allocatable :: a(:, :)
  end type mixed
  type names
    character(len=3), allocatable :: s(:)
  end type names
  integer :: calls = 0
contains
  function mk(i) result(r)
    integer, intent(in) :: i
    type(bag) :: r
    calls = calls + 1
    r%n = i
    allocate (r%v(i))
    r%v = i
  end function mk
  function mks(i) result(r)
    integer, intent(in) :: i
    type(bag) :: r(i)
    integer :: k
    calls = calls + 1
    do k = 1, i
      r(k)%n = 10 * i + k
      allocate (r(k)%v(1))
      r(k)%v = k
    end do
  end function mks
  function cg(i) result(r)
    integer, intent(in) :: i
    complex :: r(i)
    calls = calls + 1
    r = cmplx(i, -i)
  end function cg
  function tags(i) result(r)
    integer, intent(in) :: i
    character(len=3) :: r(i)
    integer :: k
    calls = calls + 1
    do k = 1, i
      write (r(k), '(a, i1, i1)') 't', i, k
    end do
  end function tags
  function g(i) result(r)
    integer, intent(in) :: i
    integer :: r(i)
    calls = calls + 1
    r = i
  end function g
  subroutine show(label, x)
    character(len=*), intent(in) :: label
    type(box), intent(in) :: x
    integer :: k
    write (*, '(a8, i3, a, i2, a)', advance='no') label, calls, ' calls', size(x%b), ':'
    do k = 1, size(x%b)
      write (*, '(i4, i3)', advance='no') x%b(k)%n, sum(x%b(k)%v)
    end do
    write (*, '()')
    calls = 0
  end subroutine show
end module component_once_types

program component_values_evaluated_once
  use component_once_types
  implicit none
  type(box) :: z, zs(2)
  type(ivec) :: w
  type(mixed) :: u
  type(names) :: t
  type(bag) :: bags(3)
  integer :: i, n, pass
  n = 3
  do i = 1, 3
    bags(i) = mk(i)
  end do
  calls = 0
  do pass = 1, 2
    z = box((/ (mk(i), i = 1, n) /))
    call show('scalars', z)
    z = box((/ (mks(i), i = 1, n) /))
    call show('arrays', z)
    z = box((/ (mks(i), i = 1, 2), mk(7) /))
    call show('mixed', z)
    z = box(mks(n))
    call show('result', z)
    zs = box((/ (mks(i), i = 1, n - 1) /))
    call show('each', zs(2))
    call show('given', box((/ (mks(i), i = n - 1, 1, -1) /)))
    z = box((/ (bags(i), i = n, 1, -1) /))
    call show('vars', z)
    w = ivec((/ (g(i), i = 1, n) /))
    print '(a8, i3, a, 6i3)', 'ints', calls, ' calls', w%v
    calls = 0
    w = ivec(g(n))
    print '(a8, i3, a, 6i3)', 'int res', calls, ' calls', w%v
    calls = 0
    print '(a8, i3, i3)', 'sum', sum((/ (g(i), i = 1, n) /)), calls
    calls = 0
    t = names(tags(n))
    print '(a8, i3, a, 6(1x, a))', 'chars', calls, ' calls', t%s
    calls = 0
    t = names((/ (tags(i), i = 1, n) /))
    print '(a8, i3, a, 6(1x, a))', 'chars', calls, ' calls', t%s
    calls = 0
    ! Values converted to the components' types, and of rank 2.
    u = mixed(g(n), cg(n - 1), spread(g(n - 1), 1, 3))
    print '(a8, i3, a, 3f5.1, 4f5.1, 2i2, 6i2)', 'convert', calls, ' calls', u%r, u%c, shape(u%a), u%a
    calls = 0
    u = mixed((/ (g(i), i = 1, n - 1) /), (/ (real(g(i)), i = 1, n - 1) /), spread(g(1), 2, n))
    print '(a8, i3, a, 3f5.1, 6f5.1, 2i2, 3i2)', 'convert', calls, ' calls', u%r, u%c, shape(u%a), u%a
    calls = 0
  end do
  deallocate (z%b, zs(1)%b, zs(2)%b, w%v, u%r, u%c, u%a, t%s)
  print '(a, 3l2)', 'released', allocated(z%b), allocated(zs(2)%b), allocated(w%v)
end program component_values_evaluated_once
