module urea_procs
  implicit none
  interface
    real function ext_sq(x)
      real, intent(in) :: x
    end function
  end interface
  interface show
    subroutine ext_show(k)
      integer, intent(in) :: k
    end subroutine
    subroutine ext_show_r(x)
      real, intent(in) :: x
    end subroutine
    module procedure show_c
  end interface
contains
  subroutine show_c(s)
    character(len=*), intent(in) :: s
    print '(a,a)', 'show_c ', s
  end subroutine
  real function apply(f, x)
    interface
      real function f(x)
        real, intent(in) :: x
      end function
    end interface
    real, intent(in) :: x
    apply = f(x) + 1
  end function
  real function cube(x)
    real, intent(in) :: x
    cube = x**3
  end function
end module
