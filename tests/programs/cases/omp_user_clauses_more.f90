! More OpenMP clauses a user writes: reductions of every operator and of
! REAL(4), COMPLEX and arrays, FIRSTPRIVATE/LASTPRIVATE arrays, SECTIONS
! with LASTPRIVATE and REDUCTION, ATOMIC forms, NOWAIT, orphaned DO.
module work_mod
  implicit none
  integer, parameter :: n = 60
  real(8) :: a(n, n)
contains
  subroutine fill_rows(lo, hi)
    integer, intent(in) :: lo, hi
    integer :: i, j
!$omp do
    do j = lo, hi
      do i = 1, n
        a(i, j) = real(mod(i * j, 7), 8) - 3d0 + real(i, 8) / 64d0
      end do
    end do
!$omp end do
  end subroutine fill_rows
  pure integer function weight(i)
    integer, intent(in) :: i
    weight = mod(i * 7 + 3, 11)
  end function weight
end module work_mod

program omp_user_clauses_more
  use work_mod
  implicit none
  integer :: i, j, k, iprod, iandv, iorv, ieorv, imx, cnt, lastk, nthr_seen
  logical :: lor, leqv, lneqv, land
  real(4) :: s4, m4
  real(8) :: colsum(n), tot, row(8), lastrow(8), t
  complex(8) :: zs
  integer :: hist(5), sec_last
  real(8) :: secsum
  integer :: rs(3)

  iprod = 1; iandv = -1; iorv = 0; ieorv = 0
  lor = .false.; leqv = .true.; lneqv = .false.; land = .true.
!$omp parallel do reduction(*:iprod) reduction(iand:iandv) reduction(ior:iorv) &
!$omp& reduction(ieor:ieorv) reduction(.or.:lor) reduction(.eqv.:leqv) &
!$omp& reduction(.neqv.:lneqv) reduction(.and.:land)
  do i = 1, 20
    if (mod(i, 5) == 0) iprod = iprod * 2
    iandv = iand(iandv, not(ishft(1, mod(i, 7))))
    iorv = ior(iorv, ishft(1, mod(i * 3, 17)))
    ieorv = ieor(ieorv, i * 97)
    lor = lor .or. (i == 13)
    leqv = leqv .eqv. (mod(i, 3) == 0)
    lneqv = lneqv .neqv. (mod(i, 4) == 0)
    land = land .and. (i < 21)
  end do
!$omp end parallel do
  write (*, '(a,i6,3i12)') 'int ops:', iprod, iandv, iorv, ieorv
  write (*, '(a,4l2)') 'logical ops:', lor, leqv, lneqv, land

  s4 = 0.0; m4 = -1e30; zs = (0d0, 0d0)
!$omp parallel do reduction(+:s4, zs) reduction(max:m4)
  do i = 1, 64
    s4 = s4 + real(i) * 0.5
    m4 = max(m4, real(mod(i * 13, 64)))
    zs = zs + cmplx(real(i, 8), -real(i, 8) / 2d0, 8)
  end do
!$omp end parallel do
  write (*, '(a,2f10.2,2f10.2)') 'real4/complex:', s4, m4, zs

!$omp parallel
  call fill_rows(1, n)
!$omp end parallel
  colsum = 0d0
!$omp parallel do private(i)
  do j = 1, n
    do i = 1, n
      colsum(j) = colsum(j) + a(i, j)
    end do
  end do
!$omp end parallel do
  write (*, '(a,4f12.5)') 'colsum:', colsum(1), colsum(7), colsum(30), colsum(n)
  write (*, '(a,f14.5)') 'total:', sum(colsum)

  ! array FIRSTPRIVATE and LASTPRIVATE
  row = (/ (real(k, 8), k = 1, 8) /)
!$omp parallel do firstprivate(row) lastprivate(lastrow, lastk) private(k)
  do j = 1, 30
    do k = 1, 8
      row(k) = row(k) + 0d0 * j
    end do
    lastrow = row * j
    lastk = j
  end do
!$omp end parallel do
  write (*, '(a,i4,8f6.1)') 'lastprivate array:', lastk, lastrow

  ! array reduction
  hist = 0
!$omp parallel do reduction(+:hist) private(k)
  do i = 1, 1000
    k = mod(weight(i), 5) + 1
    hist(k) = hist(k) + 1
  end do
!$omp end parallel do
  write (*, '(a,5i6)') 'array reduction:', hist

  ! sections with reduction and lastprivate
  secsum = 0d0; sec_last = -1
!$omp parallel sections reduction(+:secsum) lastprivate(sec_last)
!$omp section
  secsum = secsum + 1.5d0
  sec_last = 1
!$omp section
  secsum = secsum + 2.25d0
  sec_last = 2
!$omp section
  secsum = secsum + 4d0
  sec_last = 3
!$omp end parallel sections
  write (*, '(a,f8.3,i3)') 'sections:', secsum, sec_last

  ! atomic forms
  cnt = 0; tot = 0d0; imx = 0; iandv = -1
!$omp parallel do
  do i = 1, 300
!$omp atomic
    cnt = 1 + cnt
!$omp atomic
    tot = tot + real(i, 8) * 0.25d0
!$omp atomic
    imx = max(imx, mod(i * 31, 293))
!$omp atomic
    iandv = iand(iandv, not(ishft(1, mod(i, 30))))
  end do
!$omp end parallel do
  write (*, '(a,i6,f12.2,2i12)') 'atomic:', cnt, tot, imx, iandv

  ! nowait loops in one region, then a barrier
  rs = 0
!$omp parallel private(t)
!$omp do
  do i = 1, 100
    colsum(mod(i - 1, n) + 1) = 0d0
  end do
!$omp end do nowait
!$omp barrier
!$omp do reduction(+:rs)
  do i = 1, 100
    rs(1) = rs(1) + 1
    rs(2) = rs(2) + i
    rs(3) = rs(3) + merge(1, 0, colsum(mod(i - 1, n) + 1) == 0d0)
  end do
!$omp end do
!$omp master
  t = 1d0
!$omp end master
!$omp end parallel
  write (*, '(a,3i6)') 'nowait/barrier:', rs

  ! default(none) with a shared 2-D update in a skewed loop
  nthr_seen = 0
!$omp parallel do default(none) shared(a) private(i)
  do j = 2, n
    do i = 1, n
      a(i, j) = a(i, j) * 2d0 - a(i, 1)
    end do
  end do
!$omp end parallel do
  write (*, '(a,3f12.5)') 'skew:', a(1, 2), a(n, n), sum(a(:, n / 2))
end program omp_user_clauses_more
