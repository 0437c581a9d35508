! REAL(16) temporaries in a unit with a contained procedure: the frame
! holds them clear of the argument words of the quad routine calls.
program real16_temporaries
  real(16) :: s, x(4)
  x(1) = 1
  x(2) = 2
  x(4) = 4
  s = x(2) / x(4) - x(1)
  print *, s
  call twice_plus_three(s)
  print *, s
  s = (x(1) + x(2)) * (x(4) - x(2)) / (x(4) + x(4))
  print *, s
contains
  subroutine twice_plus_three(y)
    real(16) :: y
    y = y * 2.0_16 + 3
  end subroutine
end program
