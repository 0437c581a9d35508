! The DLL: an ALLOCATE without STAT= that cannot be satisfied.
subroutine fill(n)
  dllexport fill
  integer :: n
  real, allocatable :: a(:)
  allocate (a(n))
  a = 1.0
  print *, 'filled', size(a)
end subroutine
