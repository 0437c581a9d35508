! Subscript checks (-Hs) of array constructor items whose vector subscript
! is a section with bounds that call a function: the function is called
! once, before the check; a vector element out of range and a vector
! section bound out of range are reported.
module vector_constructor_calls_m
  implicit none
  integer :: calls = 0
contains
  integer function f(k)
    integer, intent(in) :: k
    calls = calls + 1
    f = k
  end function f
end module vector_constructor_calls_m

program checks_vector_constructor_calls
  use vector_constructor_calls_m
  implicit none
  integer :: a(5), iv(4), w(3), x(4), y(5)
  a = (/ 10, 20, 30, 40, 50 /)
  iv = (/ 5, 1, 3, 2 /)
  w = (/ a(iv(1:f(3))) /)
  print *, w, calls
  iv(4) = 6
  x = (/ a(iv(1:f(4))) /)
  print *, x(1:3), calls
  iv(4) = 4
  y = (/ a(iv(f(1):f(4))), 0 /)
  print *, y, calls
end program checks_vector_constructor_calls
