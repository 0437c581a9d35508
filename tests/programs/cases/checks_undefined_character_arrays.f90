! Undefined-value checks (-Hu) of CHARACTER arrays: a whole array, a
! section's substrings (only the characters selected are examined), and
! a local array of a procedure read before and after its last element is
! defined.
program undefined_character_arrays
  implicit none
  character(len=3) :: s(3), t(3)
  s(1) = 'abc'
  s(2) = 'de'
  t = s
  t(1:2) = s(1:2)(1:2)
  t(2:3) = s(2:3)(1:2)
  print *, t(1:2)
  call later
end program undefined_character_arrays

subroutine later
  implicit none
  character(len=2) :: x(3), y(3)
  x(1:2) = 'xy'
  y = x
  x(3) = 'zz'
  y = x
  print *, y
end subroutine later
