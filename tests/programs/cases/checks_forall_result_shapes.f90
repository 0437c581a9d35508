! Shape checks (-He) of FORALL assignments of user function results: a
! result of the row's extent is silent; one of 5 elements for a row of 4
! gives 329 naming A and F, serious, which ends the run.
program checks_forall_result_shapes
  implicit none
  integer :: a(4,4), i, n
  n = 4
  forall (i = 1:4) a(i, :) = f(n) * i
  print '(4i4)', a
  n = 5
  forall (i = 1:4) a(i, :) = f(n)
  print *, 'not reached'
contains
  pure function f(k)
    integer, intent(in) :: k
    integer :: f(k)
    f = k
  end function f
end program checks_forall_result_shapes
