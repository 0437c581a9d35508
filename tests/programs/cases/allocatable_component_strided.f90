! Array assignments of a type with allocatable components to and from a
! component across an array of structures (`w%b = a`, `a = w%b`, 2-D and
! nested): the elements lie a structure apart, each target element's old
! storage is released and each gets storage of its own.
program allocatable_component_strided
  type inner
    integer, allocatable :: v(:)
  end type
  type outer
    integer :: k
    type(inner) :: b
    character(len=3) :: tag
  end type
  type shell
    type(outer) :: o(2)
    real :: r
  end type
  type(outer) :: w(3), g(2, 2)
  type(inner) :: a(3), c(2, 2)
  type(shell) :: s(2)
  integer :: i, j
  do i = 1, 3
    allocate(a(i)%v(i))
    a(i)%v = i
    w(i)%k = i
    w(i)%tag = 'w' // achar(iachar('0') + i)
  end do
  allocate(w(2)%b%v(5))
  w(2)%b%v = 7
  w%b = a
  a(1)%v = 99
  do i = 1, 3
    print '(I3, 1X, A, I3, ":", 5I3)', w(i)%k, w(i)%tag, size(w(i)%b%v), w(i)%b%v
  end do
  w(1:2)%b = a(2:3)
  print '(5I3)', w(1)%b%v, w(2)%b%v
  w%b = w(3:1:-1)%b
  print '(3I3, ":", 9I3)', (size(w(i)%b%v), i = 1, 3), w(1)%b%v, w(2)%b%v, w(3)%b%v
  a = w%b
  w(2)%b%v = -1
  print '(3I3, ":", 9I3)', (size(a(i)%v), i = 1, 3), a(1)%v, a(2)%v, a(3)%v
  do j = 1, 2
    do i = 1, 2
      allocate(c(i, j)%v(i + j))
      c(i, j)%v = 10 * i + j
      g(i, j)%k = 0
    end do
  end do
  g%b = c
  deallocate(c(1, 1)%v)
  print '(4I3, ":", 10I3)', ((size(g(i, j)%b%v), i = 1, 2), j = 1, 2), ((g(i, j)%b%v, i = 1, 2), j = 1, 2)
  do i = 1, 2
    s(i)%r = i
    s(i)%o%k = i
    s(i)%o%b = a(1:2)
  end do
  s(2)%o(1)%b%v(1) = 42
  print '(2I3, ":", 8I3)', size(s(1)%o(2)%b%v), size(s(2)%o(1)%b%v), s(1)%o(1)%b%v, s(2)%o(1)%b%v
end program
