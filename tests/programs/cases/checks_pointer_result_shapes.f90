! Shape checks (-He) of POINTER array results of user functions: results
! of the target's shape (a section of steps, alone, in an expression, in
! WHERE) are silent; a 3 by 4 target given a 3 by 3 result plus itself
! gives 329 naming A and VIEW, serious, which ends the run.
module pointer_result_shapes_m
  implicit none
  real, target :: grid(6,8)
contains
  function view(k, m)
    integer :: k, m
    real, pointer :: view(:,:)
    view => grid(2:k+1, 1:2*m:2)
  end function view
end module pointer_result_shapes_m
program checks_pointer_result_shapes
  use pointer_result_shapes_m
  implicit none
  real :: a(3,4)
  integer :: i, j
  do j = 1, 8
    do i = 1, 6
      grid(i,j) = i + 10*j
    end do
  end do
  a = view(3, 4)
  print '(12f6.1)', a
  a = a + view(3, 4) * 2
  print '(12f6.1)', a
  where (a > 100.0) a = view(3, 4) - 1.0
  print '(12f6.1)', a
  a = view(3, 3) + a
  print *, 'not reached'
end program checks_pointer_result_shapes
