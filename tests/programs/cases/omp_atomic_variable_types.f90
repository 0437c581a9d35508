! The assignment after an ATOMIC directive updates a numeric or LOGICAL
! variable: a CHARACTER or derived-type one is refused (a component of
! numeric type is accepted).
program omp_atomic_variable_types
  type t
    integer :: k
  end type
  type(t) :: q
  character(4) :: c
  integer(1) :: i1
  logical(1) :: l1
  q%k = 0; c = 'x'; i1 = 0; l1 = .false.
!$omp parallel
!$omp atomic
  c = c(1:2) // 'ab'
!$omp atomic
  q = t(q%k + 1)
!$omp atomic
  q%k = q%k + 1
!$omp atomic
  i1 = i1 + 1_1
!$omp atomic
  l1 = l1 .or. .true.
!$omp end parallel
  print *, q%k, c, i1, l1
end program omp_atomic_variable_types
