! The assignment after an ATOMIC directive updates its variable with one
! operation or MAX, MIN, IAND, IOR, IEOR of it and other values: a plain
! store, a variable not among the operands, a second reference of it or
! another operation is refused.
program omp_atomic_update_forms
  integer :: i, j, k
  real :: x, y
  logical :: l
  i = 1; j = 2; k = 3; x = 1; y = 2; l = .false.
!$omp parallel
!$omp atomic
  i = 2
!$omp atomic
  x = x + sin(x)
!$omp atomic
  i = j + k
!$omp atomic
  i = i - j - k
!$omp atomic
  x = x ** 2
!$omp atomic
  i = mod(i, j)
!$omp atomic
  i = max(i, j + i)
!$omp atomic
  i = i + j + k
!$omp atomic
  i = j * k * i
!$omp atomic
  x = y / x
!$omp atomic
  x = x + i
!$omp atomic
  i = i + x
!$omp atomic
  i = max(i, j, k)
!$omp atomic
  i = ieor(j, i)
!$omp atomic
  l = l .neqv. (j > k)
!$omp end parallel
  print *, i, x, l
end program omp_atomic_update_forms
