! MALLOC's SIZE must be an INTEGER, and there is one.
program malloc_errors
  integer :: p
  real :: x
  x = 8.0
  p = malloc(x)
  p = malloc()
  p = malloc(4, 8)
end program
