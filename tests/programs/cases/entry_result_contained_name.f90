! A contained procedure named as an ENTRY of its host function is the name
! of another procedure (the host's ENTRY result), as it is in a subroutine.
integer function first(q)
  entry part()
  first = q
contains
  subroutine part()
  end subroutine
end function

integer function second(q)
  second = q
  entry half()
  half = q / 2
contains
  integer function half()
    half = 0
  end function
end function
