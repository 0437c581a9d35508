! An implied-DO array constructor of run-time size whose byte size passes
! 2**32 and wraps to a small positive number (1073741825 * 4) stops with
! 912 instead of writing past the storage of the wrapped size.
program constructor_size_wrap
  implicit none
  integer :: i, n
  n = 3
  print *, sum((/ (i, i = 1, n) /))
  n = 1073741825
  print *, sum((/ (i, i = 1, n) /))
  print *, 'not reached'
end program constructor_size_wrap
