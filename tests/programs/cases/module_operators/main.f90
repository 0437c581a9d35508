! The operators and the assignment from the module, with a full USE in
! the main program and an ONLY list in an external subroutine.
program main
  use vectors
  type(vec) :: p, q
  p = vec(1.0, 2.0)
  q = 3.0
  write (*, '(2F7.2)') q%x, q%y
  write (*, '(F7.2, 2L2)') p .dot. q, p == q, q == q
  call scaled(p)
end program
