! A THREADPRIVATE variable of a module whose storage is laid out around
! an EQUIVALENCE class (its first member in storage order lies past the
! storage's start): each thread keeps its own copy, COPYIN gives each the
! master's, and the equivalenced variables stay shared.
module tpeq
  implicit none
  integer :: w(3) = (/7, 8, 9/)
  integer :: eqv
  equivalence (w(2), eqv)
  integer :: k = 1
!$omp threadprivate(k)
end module

program omp_tp_module_equivalence
  use tpeq
  implicit none
  integer :: good, n
  good = 0
  n = 0
  k = 5
!$omp parallel copyin(k) reduction(+:good, n)
  n = 1
  if (k == 5) good = good + 1
  k = k + 10
!$omp end parallel
  print '(A,L2)', 'copyin seen by every thread:', good == n
  print '(A,I3)', 'master copy after the region:', k
  print '(A,3I3,I3)', 'shared storage:', w, eqv
  eqv = 4
  print '(A,3I3)', 'w after eqv = 4:', w
end program
