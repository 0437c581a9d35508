! A user's OpenMP program: reductions, a 2-D grid update with private
! copies, sections, single, critical, atomic, ordered and schedules.
! Every printed value is independent of the team size.
module grid_data
  implicit none
  integer, parameter :: nx = 24, ny = 17
  real(8) :: u(nx, ny), v(nx, ny)
  integer :: hist(0:9)
end module grid_data

program omp_user_reductions_grid
  use grid_data
  implicit none
  integer :: i, j, k, isum, imax, imin, cnt, last_i, offs
  integer :: nsec1, nsec2, nsingle
  logical :: allpos, anyneg
  real(8) :: dsum, dmax, dmin, scale, t
  integer :: order_buf(40), nord
  integer :: chk(4)
  character(len=*), parameter :: kinds(4) = (/ 'static ', 'dynamic', 'guided ', 'runtime' /)

  ! reductions over integers
  isum = 0; imax = -huge(1); imin = huge(1); allpos = .true.; anyneg = .false.
!$omp parallel do private(k) reduction(+:isum) reduction(max:imax) reduction(min:imin) &
!$omp& reduction(.and.:allpos) reduction(.or.:anyneg)
  do i = 1, 1000
    k = mod(i * 37, 1001) - 500
    isum = isum + k
    imax = max(imax, k)
    imin = min(imin, k)
    allpos = allpos .and. (i > 0)
    anyneg = anyneg .or. (k < -499)
  end do
!$omp end parallel do
  write (*, '(a,4i8,2l2)') 'int red:', isum, imax, imin, 0, allpos, anyneg

  ! fill the grid: FIRSTPRIVATE scale, PRIVATE t, LASTPRIVATE j
  scale = 0.5d0
!$omp parallel do private(i, t) firstprivate(scale) lastprivate(last_i)
  do j = 1, ny
    do i = 1, nx
      t = real(i, 8) * scale + real(j, 8) * 0.25d0
      u(i, j) = t * t
    end do
    last_i = j * 100
  end do
!$omp end parallel do
  write (*, '(a,i6)') 'lastprivate:', last_i

  ! a smoothing step into v, boundary copied
  v = u
!$omp parallel do private(i) schedule(static, 3)
  do j = 2, ny - 1
    do i = 2, nx - 1
      v(i, j) = 0.25d0 * (u(i-1, j) + u(i+1, j) + u(i, j-1) + u(i, j+1))
    end do
  end do
!$omp end parallel do

  dsum = 0d0; dmax = -huge(1d0); dmin = huge(1d0)
!$omp parallel do private(i) reduction(+:dsum) reduction(max:dmax) reduction(min:dmin)
  do j = 1, ny
    do i = 1, nx
      dsum = dsum + v(i, j) * 0.125d0
      dmax = max(dmax, v(i, j))
      dmin = min(dmin, v(i, j))
    end do
  end do
!$omp end parallel do
  write (*, '(a,3f16.6)') 'grid:', dsum, dmax, dmin
  write (*, '(a,4f12.5)') 'corners:', v(1,1), v(nx,1), v(1,ny), v(nx,ny)
  write (*, '(a,2f12.5)') 'inner:', v(2,2), v(nx/2, ny/2)

  ! sections and single
  nsec1 = 0; nsec2 = 0; nsingle = 0
!$omp parallel
!$omp sections
!$omp section
  nsec1 = sum((/ (i, i = 1, 10) /))
!$omp section
  nsec2 = product((/ (i, i = 1, 6) /))
!$omp end sections
!$omp single
  nsingle = nsingle + 1
!$omp end single
!$omp end parallel
  write (*, '(a,3i8)') 'sections/single:', nsec1, nsec2, nsingle

  ! histogram with critical and a counter with atomic
  hist = 0; cnt = 0
!$omp parallel do private(k)
  do i = 1, 500
    k = mod(i * i, 10)
!$omp critical (hist_update)
    hist(k) = hist(k) + 1
!$omp end critical (hist_update)
!$omp atomic
    cnt = cnt + 2
  end do
!$omp end parallel do
  write (*, '(a,10i4,i6)') 'hist:', hist, cnt

  ! ordered: the iterations write in order
  nord = 0
!$omp parallel do ordered schedule(dynamic)
  do i = 1, 40
!$omp ordered
    nord = nord + 1
    order_buf(nord) = i * 3
!$omp end ordered
  end do
!$omp end parallel do
  offs = 0
  do i = 1, 40
    if (order_buf(i) /= 3 * i) offs = offs + 1
  end do
  write (*, '(a,2i5)') 'ordered:', nord, offs

  ! each schedule kind gives the same sum
  chk = 0
  do k = 1, 4
    isum = 0
    select case (k)
    case (1)
!$omp parallel do schedule(static) reduction(+:isum)
      do i = 1, 777
        isum = isum + mod(i, 13) * i
      end do
!$omp end parallel do
    case (2)
!$omp parallel do schedule(dynamic, 5) reduction(+:isum)
      do i = 1, 777
        isum = isum + mod(i, 13) * i
      end do
!$omp end parallel do
    case (3)
!$omp parallel do schedule(guided) reduction(+:isum)
      do i = 1, 777
        isum = isum + mod(i, 13) * i
      end do
!$omp end parallel do
    case (4)
!$omp parallel do schedule(runtime) reduction(+:isum)
      do i = 1, 777
        isum = isum + mod(i, 13) * i
      end do
!$omp end parallel do
    end select
    chk(k) = isum
    write (*, '(a,a8,i10)') 'schedule ', kinds(k), isum
  end do
  write (*, '(a,l2)') 'all equal:', all(chk == chk(1))

  ! reduction on a private-in-region scalar with a nested loop, step 2
  isum = 0
!$omp parallel do private(j) reduction(+:isum) schedule(static, 2)
  do i = 10, 1, -2
    do j = 1, i
      isum = isum + j
    end do
  end do
!$omp end parallel do
  write (*, '(a,i8)') 'negative step:', isum
end program omp_user_reductions_grid
