! The DLL: a run-time error in an exported routine, and an ALLOCATE in
! the run time the program shares.
subroutine divide(i, j, k)
  dllexport divide
  integer :: i, j, k
  k = i / j
end subroutine

subroutine fill(n)
  dllexport fill
  integer :: n
  real, allocatable :: a(:)
  allocate (a(n))
  a = 1.0
  print *, 'filled', size(a)
end subroutine
