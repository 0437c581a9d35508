! The assignment after an ATOMIC directive, operand by operand (a chain of
! + counts its operands in any order, one of - only its two): a scalar x
! is exactly one operand and no other operand references it; an element
! or a component is x when it is one of the same array or has the same
! components, whatever its subscripts, and the others are not searched.
program omp_atomic_operand_rules
  type t
    real :: a
  end type
  type(t) :: tt
  real :: x, y, z, arr(5)
  integer :: i, j
  x = 0; y = 1; z = 2; tt%a = 1; arr = 0; i = 1; j = 2
!$omp parallel
!$omp atomic
  x = y + 1
!$omp atomic
  x = x + y
!$omp atomic
  x = x + x
!$omp atomic
  x = max(x, y, z)
!$omp atomic
  x = x + arr(int(x))
!$omp atomic
  tt%a = tt%a + tt%a
!$omp atomic
  arr(i) = arr(j) + 1
!$omp atomic
  x = y + x + z
!$omp atomic
  x = y - x - z
!$omp atomic
  arr = arr + 1
!$omp atomic
  x = min(y, z)
!$omp end parallel
  print *, x, tt%a, arr
end program omp_atomic_operand_rules
