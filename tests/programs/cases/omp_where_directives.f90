! An OpenMP directive inside a WHERE construct (or its ELSEWHERE part) is
! refused, as one inside a FORALL construct is; a WHERE construct inside
! a WORKSHARE construct, and a directive after END WHERE, are accepted.
program omp_where_directives
  integer :: a(4)
  a = (/ 1, -2, 3, -4 /)
!$omp parallel
  where (a > 0)
!$omp barrier
    a = a + 1
  elsewhere
!$omp flush
    a = 0
  end where
!$omp barrier
!$omp workshare
  where (a > 0)
    a = a * 2
  end where
!$omp end workshare
!$omp end parallel
  print *, a
end program omp_where_directives
