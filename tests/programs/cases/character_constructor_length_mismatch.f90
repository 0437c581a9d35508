! CHARACTER array constructors whose items' lengths are known only at run
! time: equal lengths build the array; an item of another length than the
! first's is the run-time error 1006, not a padded or cut value.
program ctor_lengths
  implicit none
  character(len=6) :: s, t
  character(len=4) :: a(3)
  integer :: i, n
  s = 'abcdef'
  t = 'uvwxyz'
  n = 2
  a = (/ s(1:n), t(5:6), 'zz' /)
  print *, a
  a = (/ (s(i:i+n-1), i = 1, 3) /)
  print *, a
  print *, size((/ s(2:n+1), t(1:n) /)), len((/ s(2:n+1), t(1:n) /))
  a(1:2) = (/ s(1:n), 'q' /)
  print *, 'not reached', a
end program
