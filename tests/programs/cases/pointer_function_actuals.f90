! References to functions of POINTER results as actuals for POINTER dummies:
! a scalar structure (also a disassociated one), an array section with
! strides, a CHARACTER scalar, a rank-2 section through a generic; the callee
! changes the targets.
module pf
  implicit none
  type node
    integer :: key = 0
    type(node), pointer :: next => null()
  end type node
  real, target, save :: pool(6) = (/ 1.0, 2.0, 3.0, 4.0, 5.0, 6.0 /)
  character(len=5), target, save :: names(3) = (/ 'ab   ', 'cde  ', 'fghij' /)
  real, target, save :: grid(3, 4)
  interface show
    module procedure show_grid, shout
  end interface
contains
  function block_of(r1, r2) result(p)
    integer, intent(in) :: r1, r2
    real, pointer :: p(:, :)
    p => grid(r1:r2, 2:4)
  end function block_of
  subroutine show_grid(p)
    real, pointer :: p(:, :)
    print '(a,2i3,f8.2)', 'grid block ', shape(p), sum(p)
    p(1, 1) = -1.0
  end subroutine show_grid
  function second(head) result(p)
    type(node), pointer :: head, p
    p => head%next
  end function second
  function evens() result(p)
    real, pointer :: p(:)
    p => pool(2::2)
  end function evens
  function name_of(i) result(p)
    integer, intent(in) :: i
    character(len=5), pointer :: p
    p => names(i)
  end function name_of
  function nothing() result(p)
    type(node), pointer :: p
    nullify(p)
  end function nothing
  subroutine bump(p, by)
    type(node), pointer :: p
    integer, intent(in) :: by
    if (associated(p)) then
      p%key = p%key + by
    else
      print '(a)', 'bump: not associated'
    end if
  end subroutine bump
  subroutine scale(p)
    real, pointer :: p(:)
    print '(a,i0,1x,i0,1x,i0)', 'scale bounds ', lbound(p, 1), ubound(p, 1), size(p)
    p = p * 10.0
  end subroutine scale
  subroutine shout(p)
    character(len=5), pointer :: p
    p = p(1:1) // '!!!!'
  end subroutine shout
end module pf

program pointer_function_actuals
  use pf
  implicit none
  type(node), pointer :: head
  integer :: i
  allocate(head)
  head%key = 1
  allocate(head%next)
  head%next%key = 2
  call bump(second(head), 40)
  call bump(nothing(), 1)
  print '(a,i0,1x,i0)', 'keys ', head%key, head%next%key
  call scale(evens())
  print '(a,6f6.1)', 'pool ', pool
  call shout(name_of(2))
  print '(3a6)', names
  grid = reshape((/ (real(i), i = 1, 12) /), (/ 3, 4 /))
  call show(block_of(2, 3))
  call show(name_of(3))
  print '(4f6.1)', grid(2, :)
  print '(3a6)', names
end program pointer_function_actuals
