! A recursive host passes its internal function two levels down (through
! relay) on each activation; the deepest calls the one of the top activation
! and the one of the activation just above it while all passing calls run.
module rec_host
  implicit none
contains
  recursive subroutine h(n, older, first)
    integer, intent(in) :: n
    interface
      integer function older(i)
        integer, intent(in) :: i
      end function
      integer function first(i)
        integer, intent(in) :: i
      end function
    end interface
    integer :: v
    v = 100 * n
    if (n == 3) then
      call relay(n - 1, mine, mine)
    else if (n > 0) then
      call relay(n - 1, mine, first)
    else
      print '(a,i5,a,i5)', 'deepest: older(1) =', older(1), '  first(2) =', first(2)
    end if
    print '(a,i2,a,i5,a,i5)', 'level', n, ': older(3) =', older(3), '  mine(4) =', mine(4)
  contains
    integer function mine(i)
      integer, intent(in) :: i
      mine = v + i
    end function
  end subroutine

  recursive subroutine relay(n, f, g)
    integer, intent(in) :: n
    interface
      integer function f(i)
        integer, intent(in) :: i
      end function
      integer function g(i)
        integer, intent(in) :: i
      end function
    end interface
    call h(n, f, g)
  end subroutine
end module

program older_frames
  use rec_host
  implicit none
  interface
    integer function base(i)
      integer, intent(in) :: i
    end function
  end interface
  call h(3, base, base)
end program

integer function base(i)
  integer, intent(in) :: i
  base = -i
end function
