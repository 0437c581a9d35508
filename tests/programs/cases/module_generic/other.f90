! An external subroutine that calls the generic under its own name.
subroutine other(k, x)
  use doubling
  integer, intent(inout) :: k
  real, intent(inout) :: x
  k = twice(k)
  x = twice(x)
end subroutine
