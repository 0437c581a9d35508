! Implied-DO variables and FORALL indexes that name procedures: an internal
! function, a module procedure and an EXTERNAL name are refused with a
! message each (no internal error, no statement dropped silently); so is an
! output list's implied DO over a named constant.
module tools
contains
  integer function step()
    step = 1
  end function step
end module tools

subroutine constructor_index()
  integer :: top(5)
  top = (/ (k, k = 1, 5) /)
  print *, top
contains
  integer function k()
    k = 0
  end function k
end subroutine constructor_index

subroutine output_index(top)
  use tools
  integer :: top(5)
  print *, (top(step), step = 1, 5)
end subroutine output_index

subroutine input_index(top)
  integer :: top(5)
  external j
  read (*, *) (top(j), j = 1, 5)
end subroutine input_index

subroutine forall_index(x)
  integer :: x(3)
  forall (f = 1:3) x(f) = 1
contains
  integer function f()
    f = 1
  end function f
end subroutine forall_index

subroutine constant_index(top)
  integer, parameter :: k = 2
  integer :: top(5)
  print *, (top(k), k = 1, 5)
end subroutine constant_index
