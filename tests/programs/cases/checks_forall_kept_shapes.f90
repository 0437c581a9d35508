! Shape checks (-He) of FORALL assignments whose right side is evaluated
! for every index value before any element is assigned: right sides that
! read the target or call a function of the target's shape (masked, of a
! run-time extent too, through vector subscripts) are silent; a right side
! of 3 elements for a row of 4 gives 329 naming A twice, serious, which
! ends the run.
program checks_forall_kept_shapes
  implicit none
  integer :: a(4,4), v(4), i, m, n
  a = reshape((/ (i, i = 1, 16) /), (/ 4, 4 /))
  m = 4
  forall (i = 1:4) a(i, :) = a(5-i, 1:m) + 100
  print '(4i5)', a
  forall (i = 1:4, a(i, 1) > 102) a(i, :) = f(m) + a(i, 4:1:-1)
  print '(4i5)', a
  m = 2
  forall (i = 1:3) a(i, 1:m) = a(i+1, 3:4) - f(m)
  print '(4i5)', a
  v = (/ 4, 3, 2, 1 /)
  forall (i = 1:4) a(v(i), v) = a(i, 1:4) - 100
  print '(4i5)', a
  n = 3
  forall (i = 1:4) a(i, :) = a(5-i, 1:n) + 1
  print *, 'not reached'
contains
  pure function f(k)
    integer, intent(in) :: k
    integer :: f(k)
    integer :: j
    f = (/ (j, j = 1, k) /)
  end function f
end program checks_forall_kept_shapes
