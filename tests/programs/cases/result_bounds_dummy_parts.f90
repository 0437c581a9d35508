! Array and CHARACTER function results whose bounds or length read an
! element or component of a dummy: the caller sizes the result from its
! actual's storage (a whole variable, an element, a component, a section,
! an array expression's or a constructor's temporary).
module shapes
  implicit none
  type inner
    integer :: n
  end type
  type box
    integer :: n
    type(inner) :: s
  end type
end module

program result_bounds_dummy_parts
  use shapes
  implicit none
  type(box) :: a, row(3)
  integer :: kk(6), grid(3, 3), i
  a%n = 3
  a%s%n = 2
  row = (/ (box(i, inner(i + 1)), i = 1, 3) /)
  kk = (/ 5, 1, 4, 2, 6, 3 /)
  grid = reshape((/ (i, i = 1, 9) /), (/ 3, 3 /))
  print '(3f6.2)', steps(a)
  print '(i0,3f6.2)', size(steps(row(2))), steps(row(3))
  print '(8(1x,i0))', size(deep(a)), size(deep(row(1)))
  print '(8(1x,i0))', counted(kk), size(counted(kk(3)))
  print '(8(1x,i0))', size(counted(kk(2:4))), size(picked(kk, 5))
  print '(8(1x,i0))', size(tail(kk)), size(tail(kk(4)))
  print '(8(1x,i0))', size(grid_sized(grid)), size(grid_sized(grid(1, 1)))
  print '(3a,2(1x,i0))', '[', label(a%s), ']', len(label(row(1)%s)), len(label(inner(5)))
  print '(3a,1x,i0)', '[', names(a, kk), ']', size(names(row(2), kk(4)))
  call inside(a, kk)
  print '(8(1x,i0))', size(counted(kk + 1)), size(counted((/ 3, 2, 1 /))), size(steps(box(2, inner(0))))
  print '(a)', cut(a%s, 'abcdef')
contains
  function steps(m)
    type(box) :: m
    real :: steps(m%n)
    integer :: j
    do j = 1, m%n
      steps(j) = j * 1.5
    end do
  end function
  function deep(m)
    type(box) :: m
    integer :: deep(max(m%s%n, 2) + 1)
    deep = m%s%n
  end function
  function counted(k)
    integer :: k(3)
    integer :: counted(k(2))
    counted = 7
  end function
  function picked(k, j)
    integer :: k(6), j
    integer :: picked(2:k(j) + 1)
    picked = 1
  end function
  function tail(k)
    integer :: k(*)
    integer :: tail(k(3))
    tail = 0
  end function
  function grid_sized(g)
    integer :: g(0:2, 3)
    integer :: grid_sized(g(1, 2), g(0, 1))
    grid_sized = 1
  end function
  function label(x)
    type(inner) :: x
    character(len=x%n) :: label
    label = 'abcdefgh'
  end function
  function names(m, k)
    type(box) :: m
    integer :: k(2)
    character(len=m%n) :: names(k(2))
    names = 'xyzw'
  end function
  function cut(x, s)
    type(inner) :: x
    character(len=x%n) :: s
    character(len=len(s) + 1) :: cut
    cut = s // '+'
  end function
  subroutine inside(m, k)
    type(box) :: m
    integer :: k(6)
    ! The actuals are the caller's own dummies.
    print '(3(1x,i0))', size(steps(m)), size(counted(k(4))), len(label(m%s))
  end subroutine
end program
