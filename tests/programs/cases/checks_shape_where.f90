! Shape checks (-He) inside WHERE: masked assignments whose target,
! operands and mask conform are silent, in a WHERE statement and in a
! construct with ELSEWHERE; a target of 5 elements under a mask of 4
! gives 329, serious, which ends the run (the mask has no name).
program checks_shape_where
  implicit none
  real :: a(10), b(10), c(10)
  integer :: i, n
  n = 4
  do i = 1, 10
    a(i) = i - 3
  end do
  b = 2.0
  c = 0.0
  where (a(1:n) > 0.0) c(1:n) = b(1:n) + a(2:n+1)
  where (a(n+1:2*n) > 4.0)
    c(n+1:2*n) = a(1:n) * b(2:n+1)
  elsewhere
    c(n+1:2*n) = -1.0
  end where
  print *, c
  where (a(1:n) > 0.0) c(1:n+1) = b(1:n+1)
  print *, 'not reached'
end program checks_shape_where
