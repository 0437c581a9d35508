! Module functions whose array result bounds or CHARACTER length read a
! component of a derived-type dummy or an element of a dummy array: the
! module file carries the expression, and a user (also through a module
! that passes the procedures on) sizes the result from its actual.
module dummy_part_results
  implicit none
  type inner
    integer :: a, n
  end type
  type box
    integer :: n
    type(inner) :: s
  end type
contains
  function steps(m, k)
    type(box), intent(in) :: m
    integer, intent(in) :: k(3)
    real :: steps(m%s%n + k(2))
    steps = 2.5
  end function
  function grid(g, i)
    integer, intent(in) :: g(0:2, 2), i
    integer :: grid(g(i, 2))
    grid = i
  end function
  function label(m)
    type(box), intent(in) :: m
    character(len=m%s%n) :: label
    label = 'abcdefgh'
  end function
  function pick(k, j)
    integer, intent(in) :: k(2, 2), j
    character(len=k(j, 2) + 1) :: pick
    pick = 'xyzuvw'
  end function
  function names(m, k)
    type(box), intent(in) :: m
    integer, intent(in) :: k(3)
    character(len=m%n) :: names(k(2))
    names = 'pqrs'
  end function
end module

module passes_on
  use dummy_part_results
end module

program module_result_dummy_parts
  use passes_on
  implicit none
  type(box) :: b, row(2)
  integer :: kk(4) = (/ 1, 2, 3, 4 /), gg(2, 3), i
  b%n = 2
  b%s = inner(7, 3)
  row(2)%s%n = 1
  gg = reshape((/ (i, i = 1, 6) /), (/ 2, 3 /))
  print '(4(1x,i0))', size(steps(b, kk)), size(steps(row(2), kk(2))), size(grid(gg, 1)), size(grid(gg(1, 1), 0))
  print '(5f5.1)', steps(b, kk)
  print '(3a,i0)', '[', label(b), ']', len(label(box(1, inner(0, 5))))
  print '(3a,i0)', '[', pick(kk, 1), ']', len(pick(kk, 2))
  print '(4a)', names(b, kk)
  print '(i0,1x,i0)', size(names(b, kk(2:4))), len(names(b, kk))
end program
