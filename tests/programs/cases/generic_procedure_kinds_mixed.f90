! The specific procedures of a generic name are all functions or all
! subroutines: in one module, in a module that adds to a generic it uses,
! in a contained procedure that adds to its host's, in interface bodies.
module generic_kinds_mixed_a
  interface size_of
    module procedure size_i
  end interface
contains
  integer function size_i(i)
    integer, intent(in) :: i
    size_i = bit_size(i)
  end function
end module

module generic_kinds_mixed_b
  use generic_kinds_mixed_a
  interface size_of
    module procedure show_r
  end interface
contains
  subroutine show_r(x)
    real, intent(in) :: x
    print *, x
  end subroutine
end module

program generic_procedure_kinds_mixed
  interface put
    subroutine put_i(i)
      integer, intent(in) :: i
    end subroutine
    logical function put_l(l)
      logical, intent(in) :: l
    end function
  end interface
  interface get
    integer function get_i(i)
      integer, intent(in) :: i
    end function
  end interface
  call put(1)
contains
  subroutine inner()
    interface get
      subroutine get_r(x)
        real, intent(in) :: x
      end subroutine
    end interface
  end subroutine
end program
