! Array syntax, WHERE and ALLOCATABLE arrays (shared, private and
! allocated inside the region) in parallel loops.
program user_omp_where_alloc
  implicit none
  integer, parameter :: nr = 12, nc = 30
  real(8), allocatable :: g(:,:), row(:), tmp(:)
  integer, allocatable :: cnt(:)
  integer :: i, j, neg, errs
  real(8) :: s

  allocate (g(nc, nr), cnt(nr))
  do j = 1, nr
    do i = 1, nc
      g(i, j) = dble(mod(i * j, 17) - 8)
    end do
  end do

!$omp parallel do private(row, i) shared(g, cnt)
  do j = 1, nr
    allocate (row(nc))
    row = g(:, j)
    where (row < 0d0)
      row = -row * 2d0
    elsewhere (row == 0d0)
      row = 100d0
    elsewhere
      row = row + 0.5d0
    end where
    g(:, j) = row
    cnt(j) = count(row == 100d0)
    deallocate (row)
  end do
!$omp end parallel do
  print '(a,f12.2)', 'sum g ', sum(g)
  print '(a,12i3)', 'zeros ', cnt

  neg = 0
!$omp parallel do private(tmp) reduction(+:neg)
  do j = 1, nr
    if (.not. allocated(tmp)) allocate (tmp(nc))
    tmp = g(:, j) - 5d0
    where (tmp < 0d0) tmp = 0d0
    neg = neg + count(tmp == 0d0)
    g(1:nc:2, j) = tmp(1:nc:2)
    if (allocated(tmp)) deallocate (tmp)
  end do
  print *, 'clipped', neg
  print '(a,f12.2)', 'sum g ', sum(g)

  s = 0d0
  errs = 0
!$omp parallel private(i, j) reduction(+:s, errs)
!$omp do
  do j = 1, nr
    s = s + sum(g(:, j), mask = g(:, j) > 3d0)
    if (maxval(g(:, j)) > 1000d0) errs = errs + 1
  end do
!$omp end do
!$omp end parallel
  print '(a,f12.2,i3)', 'masked ', s, errs

  allocate (tmp(nr))
!$omp parallel do shared(tmp)
  do j = 1, nr
    tmp(j) = sum(g(:, j)) / nc
  end do
  print '(a,3f10.4)', 'means ', tmp(1), tmp(nr/2), tmp(nr)
  deallocate (g, cnt, tmp)
end program user_omp_where_alloc
