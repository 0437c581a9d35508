! An input item must be a variable: a function reference (of an
! intrinsic, of an external function, inside an implied DO) is refused
! where it stands, and the items that are variables are taken.
program input_item_not_variable
  integer :: k, i, a(3), f
  real :: x
  external f
  read *, abs(k)
  read *, k, len(a)
  read (*, *) x, sqrt(x)
  read *, (a(i), mod(i, 2), i = 1, 3)
  read *, f(k)
  read *, k, a(k), x
end program
