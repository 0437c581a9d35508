! An interface body's function result of assumed shape without POINTER, or
! of assumed size, is refused where it is declared (its references had no
! result to lower). Assumed-shape and assumed-size dummies, in a module's
! interface body too, and a POINTER result of deferred shape are accepted.
module body_shapes
  interface
    function total(x)
      real :: x(:)
      real :: total
    end function
  end interface
end module body_shapes

program interface_body_result_shape
  use body_shapes
  interface
    function deferred(x)
      real :: x(:)
      real :: deferred(:)
    end function
    function sized(x, n)
      integer :: n
      real :: x(*)
      real :: sized(*)
    end function
    function pointed(x)
      real :: x(:)
      real, pointer :: pointed(:)
    end function
  end interface
  real :: a(3) = 1.0
  print *, deferred(a), sized(a, 3), pointed(a), total(a)
end program interface_body_result_shape
