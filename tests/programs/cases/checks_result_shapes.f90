! Shape checks (-He) of array function results: a result of the target's
! shape (a user function's, alone or in an expression, or an array
! intrinsic's) is silent; a target of 4 elements given a result of 3
! gives 329 naming A and F, serious, which ends the run.
program checks_result_shapes
  implicit none
  real :: a(10), c(2,4)
  integer :: n, m
  n = 4
  m = 3
  a = 0.0
  c = 1.5
  a(1:n) = f(n)
  print *, a(1:5)
  a(2:n+1) = 2.0 * f(n) + a(1:n)
  print *, a(1:5)
  a(3:n+2) = sum(c, dim=1)
  print *, a(1:6)
  a(1:n) = f(m)
  print *, 'not reached'
contains
  function f(k)
    integer :: k
    real :: f(k)
    integer :: j
    do j = 1, k
      f(j) = j
    end do
  end function f
end program checks_result_shapes
