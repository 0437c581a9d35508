! Nested loops in parallel DOs with private inner indexes: a matrix
! product, a triangular loop, strided and reversed loops, and
! reductions into COMMON, module and dummy variables.
module acc_mod
  implicit none
  integer :: macc = 0
end module acc_mod

program user_omp_nested_loops
  use acc_mod
  implicit none
  integer, parameter :: n = 18
  integer :: a(n, n), b(n, n), c(n, n), i, j, k, t, tri, lo, hi, st
  integer :: csum
  integer(2) :: i2
  common /cacc/ csum

  do j = 1, n
    do i = 1, n
      a(i, j) = mod(i + 2 * j, 7) - 3
      b(i, j) = mod(3 * i - j + 40, 5) - 2
    end do
  end do

!$omp parallel do private(i, k, t) schedule(static)
  do j = 1, n
    do i = 1, n
      t = 0
      do k = 1, n
        t = t + a(i, k) * b(k, j)
      end do
      c(i, j) = t
    end do
  end do
!$omp end parallel do
  print *, 'matmul equal', all(c == matmul(a, b)), sum(c), c(3, 5)

  tri = 0
!$omp parallel do private(i) reduction(+:tri) schedule(dynamic, 1)
  do j = 1, n
    do i = j, n
      tri = tri + a(i, j)
    end do
  end do
  print *, 'triangle', tri

  lo = 3; hi = 97; st = 4
  csum = 0
!$omp parallel do reduction(+:csum)
  do i = lo, hi, st
    csum = csum + i
  end do
  print *, 'strided', csum

  macc = 0
!$omp parallel do reduction(+:macc) schedule(guided, 2)
  do i = hi, lo, -st
    macc = macc + i
  end do
  print *, 'reversed', macc

  call dummy_red(csum, n)
  print *, 'dummy', csum

  t = 0
!$omp parallel do reduction(+:t)
  do i2 = -5_2, 20_2
    t = t + i2
  end do
  print *, 'int2 index', t

  t = 0
!$omp parallel do reduction(+:t)
  do i = lo + 2, lo
    t = t + 1
  end do
  print *, 'empty', t

  t = 0
!$omp parallel do private(j, k) reduction(+:t)
  do i = 1, 6
    do j = 1, i
      do k = j, i
        t = t + i * j - k
      end do
    end do
  end do
  print *, 'triple', t
end program user_omp_nested_loops

subroutine dummy_red(s, n)
  implicit none
  integer, intent(inout) :: s
  integer, intent(in) :: n
  integer :: i
  s = 0
!$omp parallel do reduction(+:s)
  do i = 1, n * n
    s = s + mod(i, 10)
  end do
end subroutine dummy_red
