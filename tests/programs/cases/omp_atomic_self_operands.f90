! ATOMIC updates whose other operand is the variable's own component or
! another element of its array run under the update's lock: each of the
! team's updates reads the value the one before it left.
program omp_atomic_self_operands
  type t
    integer :: a
  end type
  type(t) :: tt
  integer :: arr(3), i
  tt%a = 1
  arr = (/ 5, 0, 0 /)
!$omp parallel do
  do i = 1, 10
!$omp atomic
    tt%a = tt%a + tt%a
!$omp atomic
    arr(2) = arr(1) + arr(2)
!$omp atomic
    arr(3) = max(arr(3), arr(1) * i)
  end do
!$omp end parallel do
  print *, tt%a, arr
end program omp_atomic_self_operands
