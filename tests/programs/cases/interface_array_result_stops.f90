! An external function whose interface body declares an array result: the
! reference is not lowered as a scalar call; it stops with an internal
! error until the result's shape reaches the reference.
program p
  interface
    function g(x)
      real :: x
      real :: g(2)
    end function
  end interface
  print *, g(1.0)
end program
