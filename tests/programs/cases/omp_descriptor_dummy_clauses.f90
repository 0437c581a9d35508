! A POINTER or ALLOCATABLE dummy argument in a PRIVATE or COPYPRIVATE
! clause is refused (1773, 1769): its copy is not made.
module omp_descriptor_dummy_clauses_m
contains
  subroutine s(p, a, q)
    integer, pointer :: p(:), q
    integer, allocatable :: a(:)
!$omp parallel private(p, a, q)
    nullify(p, q)
!$omp end parallel
!$omp single
    allocate(a(2))
!$omp end single copyprivate(a, q)
  end subroutine
end module
