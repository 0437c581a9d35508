! A module's interface bodies, at its top and in its procedure, that use
! the module itself: 1369 each, also with no module file of the name yet.
module module_uses_itself_interface
  implicit none
  integer, parameter :: wp = 4
  interface
    subroutine ext(x)
      use module_uses_itself_interface
      integer :: x
    end subroutine
  end interface
contains
  subroutine inner(f)
    interface
      subroutine f(y)
        use module_uses_itself_interface, only: wp
        real :: y
      end subroutine
    end interface
  end subroutine
end module
