! WORKSHARE over array intrinsics, WHERE with ELSEWHERE masks and a masked
! FORALL, each statement reading what the one before stored.
program omp_workshare_array_intrinsics
  implicit none
  real :: g(6, 4), h(4, 6), s, r(6)
  integer :: i, j
  do j = 1, 4
    do i = 1, 6
      g(i, j) = real(i + 10 * j)
    end do
  end do
!$omp parallel shared(g, h, s, r)
!$omp workshare
  h = transpose(g)
  r = sum(g, dim=2)
  s = maxval(h)
  r = cshift(r, 1)
  where (r > 120.0)
    r = 0.0
  elsewhere (r > 110.0)
    r = 1.0
  end where
  forall (i = 1:6, mod(i, 2) == 0) r(i) = -r(i)
!$omp end workshare
!$omp end parallel
  print '(6f7.1)', r
  print '(2f6.1)', s, h(4, 6)
end program
