! The variable of an array constructor's implied DO is defined by it: a
! named constant or an array name is refused, in an executable statement
! and in an initialization expression; a variable of its own is fine. A
! DATA implied DO over a named constant is refused too.
program implied_do_variable_kinds
  implicit none
  integer, parameter :: k = 1
  integer :: b(2), a(3), j, z(3)
  integer, parameter :: c(3) = (/ (k, k = 1, 3) /)
  integer, parameter :: d(3) = (/ (b, b = 1, 3) /)
  integer, parameter :: e(3) = (/ (j, j = 1, 3) /)
  data (z(k), k = 1, 3) / 3*0 /
  a = (/ (k, k = 1, 3) /)
  a = (/ (b, b = 1, 3) /)
  a = (/ (2 * j, j = 1, 3) /)
  print *, a, c, d, e
end program
