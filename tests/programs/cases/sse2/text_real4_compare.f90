! The code of a REAL(4) compare.
logical function greater(a, b)
  real :: a, b
  greater = a > b
end function greater
