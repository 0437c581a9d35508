! Loop variables that are private without being named: sequential
! loops inside a region, a parallel DO's variable from COMMON and a
! module, LASTPRIVATE of the loop variable, and DEFAULT(NONE).
module loopvar_mod
  implicit none
  integer :: mi
end module loopvar_mod

program user_omp_implicit_private
  use omp_lib
  use loopvar_mod
  implicit none
  integer :: j, k, errs, n, s, ci, tot
  integer :: grid(8, 6)
  common /cloop/ ci

  errs = 0
  n = 1000
!$omp parallel reduction(+:errs)
  s = 0
  do j = 1, n
    do k = 1, 3
      s = s + 0
    end do
  end do
  if (j /= n + 1 .or. k /= 4) errs = errs + 1
!$omp end parallel
  print *, 'seq loop errors', errs

  errs = 0
!$omp parallel default(none) shared(n, grid) reduction(+:errs)
!$omp do
  do j = 1, 6
    do k = 1, 8
      grid(k, j) = k * 10 + j
    end do
  end do
!$omp end do
  do k = 1, n
    if (k > n) errs = errs + 1
  end do
!$omp end parallel
  print *, 'default none errors', errs, sum(grid)

  tot = 0
!$omp parallel do reduction(+:tot)
  do ci = 1, 100
    tot = tot + ci
  end do
  print *, 'common index', tot

  tot = 0
!$omp parallel do reduction(+:tot)
  do mi = 1, 50
    tot = tot + mi
  end do
  print *, 'module index', tot

!$omp parallel do lastprivate(j)
  do j = 1, 37
    grid(1, 1) = grid(1, 1)
  end do
  print *, 'lastprivate index', j

  k = -5
!$omp parallel do lastprivate(k)
  do j = 1, 20, 3
    k = j
  end do
  print *, 'lastprivate k', k

!$omp parallel sections lastprivate(k) reduction(+:tot)
!$omp section
  k = 1
  tot = tot + 1
!$omp section
  k = 2
  tot = tot + 2
!$omp section
  k = 3
  tot = tot + 3
!$omp end parallel sections
  print *, 'sections last', k, tot
end program user_omp_implicit_private
