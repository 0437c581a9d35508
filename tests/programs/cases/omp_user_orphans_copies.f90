module accum
  implicit none
  real(8) :: gsum = 0d0
  integer :: calls = 0
  type pt
    integer :: a
    real(8) :: b(3)
  end type pt
contains
  subroutine orphan_sum(v, nv, total)
    integer, intent(in) :: nv
    real(8), intent(in) :: v(nv)
    real(8), intent(inout) :: total
    integer :: i
!$omp do reduction(+:total)
    do i = 1, nv
      total = total + v(i)
    end do
!$omp end do
  end subroutine orphan_sum
  subroutine bump()
!$omp critical
    calls = calls + 1
!$omp end critical
  end subroutine bump
end module accum

program omp_user_orphans_copies
  use accum
  use omp_lib
  implicit none
  integer :: i, j, k, nt, lp
  real(8) :: v(100), tot, x
  type(pt) :: p, q
  integer :: cp, ws(10), ws2(10), ord(20), no
  real(8) :: mat(8, 8)
  logical :: inpar

  v = (/ (real(i, 8) * 0.5d0, i = 1, 100) /)
  tot = 0d0
!$omp parallel shared(tot)
  call orphan_sum(v, 100, tot)
  call bump()
!$omp end parallel
  write (*, '(a,f10.2,l2)') 'orphan:', tot, calls >= 1
  ! lastprivate of the loop index and firstprivate+lastprivate
  x = 3d0
!$omp parallel do lastprivate(i)
  do i = 1, 17
  end do
!$omp end parallel do
  lp = 5
!$omp parallel do firstprivate(lp) lastprivate(lp)
  do j = 1, 9
    lp = lp + j
  end do
!$omp end parallel do
  write (*, '(a,i4,l2)') 'lastprivate index:', i, lp >= 14
  ! private derived type
  p%a = 7; p%b = (/ 1d0, 2d0, 3d0 /)
!$omp parallel do firstprivate(p) lastprivate(q)
  do k = 1, 12
    p%a = p%a + 0
    q%a = p%a * k
    q%b = p%b * k
  end do
!$omp end parallel do
  write (*, '(a,i5,3f7.1)') 'derived:', q%a, q%b
  ! IF(.false.) and NUM_THREADS
  nt = -1
!$omp parallel if(.false.)
  nt = omp_get_num_threads()
  inpar = omp_in_parallel()
!$omp end parallel
  write (*, '(a,i3,l2)') 'if false:', nt, inpar
  ! copyprivate
!$omp parallel private(cp)
!$omp single
  cp = 42
!$omp end single copyprivate(cp)
  if (cp /= 42) then
!$omp critical
    calls = -1000
!$omp end critical
  end if
!$omp end parallel
  write (*, '(a,l2)') 'copyprivate:', calls > 0
  ! workshare
  ws = 0
!$omp parallel shared(ws, ws2)
!$omp workshare
  ws = (/ (i * i, i = 1, 10) /)
  ws2 = ws + 1
!$omp end workshare
!$omp end parallel
  write (*, '(a,10i4)') 'workshare:', ws2
  ! ordered with static chunks
  no = 0
!$omp parallel do ordered schedule(static, 3)
  do i = 20, 1, -1
!$omp ordered
    no = no + 1
    ord(no) = i
!$omp end ordered
  end do
!$omp end parallel do
  write (*, '(a,20i3)') 'ordered:', ord
  ! 2-D with collapsed index arithmetic
!$omp parallel do private(i, j)
  do k = 0, 63
    i = k / 8 + 1
    j = mod(k, 8) + 1
    mat(i, j) = real(i * 10 + j, 8)
  end do
!$omp end parallel do
  write (*, '(a,3f8.1)') 'mat:', mat(1, 1), mat(8, 3), sum(mat)
  ! reduction in a parallel region by thread-number blocks
  gsum = 0d0
!$omp parallel reduction(+:gsum) private(k)
  do k = omp_get_thread_num() + 1, 100, omp_get_num_threads()
    gsum = gsum + v(k)
  end do
!$omp end parallel
  write (*, '(a,f10.2)') 'region reduction:', gsum
end program omp_user_orphans_copies
