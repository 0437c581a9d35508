! An external function a module declares by an interface body, renamed
! on USE: called, and passed as an actual argument, by its local name.
program urea_main
  use urea_procs, only: show, apply, sq => ext_sq, cube
  implicit none
  call show(3)
  call show(2.5)
  call show('abc')
  print '(2f8.2)', apply(sq, 3.0), apply(cube, 2.0)
  print '(f8.2)', sq(1.5)
  call twice(sq, 4.0)
contains
  subroutine twice(f, x)
    interface
      real function f(x)
        real, intent(in) :: x
      end function f
    end interface
    real, intent(in) :: x
    print '(f8.2)', 2*f(x)
  end subroutine twice
end program urea_main
