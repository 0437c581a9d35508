! The main program reads the storage through the module that passes it on
! and through the module itself.
program uses_eqstore
  use eqview
  use eqstore, only: direct_first => first, direct_halves => halves
  implicit none
  write (*, '(I4, 3I6, 2I4)') before, k, after
  write (*, '(A, 1X, A, 1X, A)') text, word(1), word(2)
  call change()
  write (*, '(3I12)') k
  write (*, '(3I12)') k(3), direct_halves
  write (*, '(A, 1X, A, 1X, A)') text, word(1), word(2)
  write (*, '(5I4, 2I6)') wide, first, direct_first
  write (*, '(I4, 2I4, F6.2, F6.2)') before, after, r, real(d)
  halves(2) = 0
  halves(1) = 7
  direct_first = -1
  write (*, '(I4, I4, I4, I4)') direct_halves(1), wide(4), wide(5), first
end program
