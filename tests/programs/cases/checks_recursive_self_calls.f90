! -Ha: a procedure's interface is explicit inside itself and the procedures
! it contains, so recursive calls of procedures that need one draw no 1569.
recursive function counted(x) result(y)
  implicit none
  integer, intent(in) :: x(:)
  integer :: y(size(x))
  integer :: r(size(x) - 1)
  y = size(x)
  if (size(x) > 1) then
    r = counted(x(2:))
    y(2:) = r
  end if
end function counted
recursive subroutine walk(x, depth)
  implicit none
  integer, intent(in) :: x(:), depth
  print '(a,i3)', 'walk', depth
  if (depth < 2) call walk(x, depth + 1)
  call inner()
contains
  subroutine inner()
    if (depth == 2) call walk(x(2:), depth + 1)
  end subroutine inner
end subroutine walk
program checks_recursive_self_calls
  interface
    recursive function counted(x) result(y)
      integer, intent(in) :: x(:)
      integer :: y(size(x))
    end function counted
    recursive subroutine walk(x, depth)
      integer, intent(in) :: x(:), depth
    end subroutine walk
  end interface
  print '(3i3)', counted((/ 1, 2, 3 /))
  call walk((/ 1, 2, 3 /), 0)
end program checks_recursive_self_calls
