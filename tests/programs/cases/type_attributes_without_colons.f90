! Attributes after the type without "::": one message at the comma, and
! the rest of the statement is not read as names with blanks inside.
program type_attributes_without_colons
  real, dimension(3) a
  real, save b
  integer, parameter n = 3
  integer(kind=4), target c
  real, dimension(2) :: d
  d = 1.0
  print *, d
end program type_attributes_without_colons
