! ATOMIC updates of several types and operators, histogram elements
! with computed subscripts, and CRITICAL around internal I/O.
program user_omp_atomic_kinds
  implicit none
  integer :: i, cnt, h(0:6), mx, mn, bits, bad
  integer(8) :: big
  integer(2) :: small
  real(8) :: rs
  real :: r4
  logical :: all_ok, any_hit
  character(len=16) :: line
  character(len=16) :: lines(30)

  cnt = 0; h = 0; big = 0_8; small = 0_2; rs = 0d0; r4 = 0.0
  mx = -1000; mn = 1000; bits = 0; all_ok = .true.; any_hit = .false.
  bad = 0
!$omp parallel do private(line)
  do i = 1, 300
!$omp atomic
    cnt = cnt + 1
!$omp atomic
    h(mod(i * 5, 7)) = h(mod(i * 5, 7)) + 1
!$omp atomic
    big = big + int(i, 8) * 100000_8
!$omp atomic
    small = small + 1_2
!$omp atomic
    rs = rs + dble(i)
!$omp atomic
    r4 = r4 + 1.0
!$omp atomic
    mx = max(mx, mod(i * 37, 101))
!$omp atomic
    mn = min(mn, mod(i * 37, 101) - 50)
!$omp atomic
    bits = ior(bits, 2 ** mod(i, 20))
!$omp atomic
    all_ok = all_ok .and. (i > 0)
!$omp atomic
    any_hit = any_hit .or. (i == 150)
    write (line, '(a,i4)') 'item', i
    if (i <= 30) then
!$omp critical (store_line)
      lines(i) = line
!$omp end critical (store_line)
    end if
    if (line(5:8) /= '    ' .and. line(1:4) /= 'item') then
!$omp atomic
      bad = bad + 1
    end if
  end do
  print *, 'cnt', cnt, ' small', small
  print '(a,7i4)', 'h ', h
  print *, 'big', big
  print '(a,f10.1,f8.1)', 'reals ', rs, r4
  print *, 'max/min', mx, mn, ' bits', bits
  print *, 'logic', all_ok, any_hit, ' bad', bad
  print '(3a16)', lines(1), lines(15), lines(30)

  cnt = 1000
!$omp parallel do
  do i = 1, 100
!$omp atomic
    cnt = cnt - 3
  end do
  print *, 'minus', cnt
  rs = 1d0
!$omp parallel do
  do i = 1, 10
!$omp atomic
    rs = rs * 2d0
  end do
  print *, 'times', int(rs)
  cnt = 0
!$omp parallel do
  do i = 1, 50
!$omp atomic
    cnt = i + cnt
  end do
  print *, 'reversed form', cnt
end program user_omp_atomic_kinds
