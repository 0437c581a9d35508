! A function called through a dummy whose interface body gives it an
! array result is not built: the compilation stops with code 3001.
module dummy_array_function
  implicit none
contains
  subroutine step(f, y)
    interface
       function f(y) result(dy)
         real, intent(in) :: y(:)
         real :: dy(size(y))
       end function
    end interface
    real, intent(inout) :: y(:)
    y = y + f(y)
  end subroutine
end module
