! A defined operator through its INTERFACE block's specific, an external
! function of the same file.
program defined_operator
  interface operator(.plus.)
    real function addf(a, b)
      real, intent(in) :: a, b
    end function addf
  end interface
  real :: x
  x = 1.5 .plus. 2.0
  print *, x
end program defined_operator
real function addf(a, b)
  real, intent(in) :: a, b
  addf = a + b + 0.25
end function addf
