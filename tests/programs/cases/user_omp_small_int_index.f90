! Parallel DO loops whose variables are INTEGER(1) and INTEGER(2).
program user_omp_small_int_index
  implicit none
  integer :: t, c, i
  integer(1) :: k
  integer(2) :: i2, lo, hi, last
  integer(2) :: v(-3:40)

  t = 0; c = 0
  lo = 32700_2; hi = 32766_2
!$omp parallel do reduction(+:t, c) schedule(static, 5)
  do i2 = lo, hi
    t = t + i2 - 32000
    c = c + 1
  end do
  print *, 'int2 high', t, c

  t = 0
!$omp parallel do reduction(+:t) schedule(dynamic, 2)
  do k = 60_1, -60_1, -3_1
    t = t + k
  end do
  print *, 'int1 down', t

!$omp parallel do lastprivate(last)
  do i2 = -3_2, 40_2
    v(i2) = i2 * 3_2
    last = i2
  end do
  print *, 'int2 last', last, sum(int(v))

!$omp parallel do ordered
  do k = 1_1, 9_1, 2_1
!$omp ordered
    print *, 'ordered', k
!$omp end ordered
  end do

  t = 0
!$omp parallel
!$omp do reduction(+:t)
  do i2 = lo, lo - 1_2
    t = t + 1
  end do
!$omp end do
!$omp end parallel
  i = t
  print *, 'empty', i
end program user_omp_small_int_index
