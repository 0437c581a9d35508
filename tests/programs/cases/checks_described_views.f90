! -Hs on POINTER and ALLOCATABLE arrays reached through a view of their
! descriptor: a module's array in a unit that uses it, and POINTER and
! ALLOCATABLE dummies. Out-of-range elements are reported at run time.
module described_views_m
  real, allocatable :: g(:)
contains
  subroutine viadummy(a, p, k)
    real, allocatable :: a(:)
    real, pointer :: p(:)
    integer :: k
    real :: r
    print '(2f5.1)', a(k), p(k)
    r = a(k+1)
    print '(f5.1)', p(k+3)
  end subroutine viadummy
end module described_views_m
program checks_described_views
  use described_views_m
  implicit none
  real, target :: t(5)
  real, pointer :: q(:)
  integer :: k
  real :: r
  allocate(g(-1:1))
  g = 2
  t = 3
  q => t(2:4)
  k = 1
  print '(3f5.1)', g(-1), g(k), q(3)
  r = g(k-3)
  call viadummy(g, q, k)
end program checks_described_views
