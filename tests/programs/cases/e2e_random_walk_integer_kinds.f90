module walk_m
  implicit none
  integer, parameter :: wp = selected_real_kind(10)
  integer, parameter :: long = selected_int_kind(12)
contains
  subroutine random_walk(nwalk, nstep, final, maxdist)
    integer, intent(in) :: nwalk, nstep
    real(wp), intent(out) :: final(nwalk)
    integer, intent(out) :: maxdist
    real(wp), allocatable :: u(:,:)
    integer, allocatable :: pos(:)
    integer :: k
    allocate (u(nwalk, nstep), pos(nwalk))
    call random_number(u)
    pos = 0
    maxdist = 0
    do k = 1, nstep
      where (u(:, k) < 0.5_wp)
        pos = pos - 1
      elsewhere
        pos = pos + 1
      end where
      maxdist = max(maxdist, maxval(abs(pos)))
    end do
    final = real(pos, wp)
    deallocate (u, pos)
  end subroutine random_walk

  integer(long) function factorial(n)
    integer, intent(in) :: n
    integer :: i
    factorial = 1_long
    do i = 2, n
      factorial = factorial * i
    end do
  end function factorial

  recursive function binom(n, k) result(b)
    integer, intent(in) :: n, k
    integer(long) :: b
    if (k == 0 .or. k == n) then
      b = 1_long
    else
      b = binom(n-1, k-1) + binom(n-1, k)
    end if
  end function binom
end module walk_m

program monte_carlo
  use walk_m
  implicit none
  integer :: nseed, i, md1, md2, parity_ok
  integer, allocatable :: seed(:), saved(:)
  real(wp) :: a(200), b(200), r(1000)
  real :: rs(3,4)
  integer(long) :: f20, total
  real(wp) :: x8
  integer(kind=2) :: small
  integer(kind=1) :: tiny

  call random_seed(size=nseed)
  allocate (seed(nseed), saved(nseed))
  write (*, '(a, l2)') 'seed size positive:', nseed > 0
  seed = (/ (1000 + 37*i, i = 1, nseed) /)
  call random_seed(put=seed)
  call random_seed(get=saved)
  call random_walk(200, 64, a, md1)
  call random_seed(put=saved)
  call random_walk(200, 64, b, md2)
  write (*, '(a, l2, l2)') 'reproducible:', all(a == b), md1 == md2
  parity_ok = count(mod(nint(a), 2) == 0)
  write (*, '(a, i4)') 'even endpoints:', parity_ok
  write (*, '(a, l2)') 'bounded:', all(abs(a) <= 64.0_wp) .and. md1 <= 64
  call random_number(r)
  write (*, '(a, l2)') 'in [0,1):', all(r >= 0.0_wp .and. r < 1.0_wp)
  write (*, '(a, l2)') 'mean near half:', abs(sum(r)/size(r) - 0.5_wp) < 0.05_wp
  call random_number(rs(2, :))
  write (*, '(a, l2)') 'row only:', all(rs(2,:) >= 0.0) .and. size(rs(2,:)) == 4
  call random_number(x8)
  write (*, '(a, l2)') 'scalar:', x8 >= 0.0_wp .and. x8 < 1.0_wp

  f20 = factorial(20)
  write (*, '(a, i22)') '20! =', f20
  write (*, '(a, i0)') 'C(22,11) = ', binom(22, 11)
  total = 0
  do i = 0, 20
    total = total + binom(20, i)
  end do
  write (*, '(a, i0, 1x, l1)') 'row sum 20: ', total, total == 2_long**20
  write (*, '(a, i0)') '20!/18! = ', f20 / factorial(18)
  write (*, '(a, i0)') 'mod: ', mod(f20, 1000000007_long)
  write (*, '(a, es14.6)') 'as real:', real(f20, wp)
  x8 = real(huge(1_long), wp)
  write (*, '(a, es12.4)') 'huge long:', x8
  small = int(-32768, kind=2)
  tiny = int(127, kind=1)
  write (*, '(a, i7, i5, i4, i4)') 'kinds:', small, tiny, kind(small), kind(tiny)
  write (*, '(a, i0, 1x, i0)') 'digits:', digits(1_long), range(1_long)
  write (*, '(a, i0, 1x, i0, 1x, i0)') 'real model:', precision(x8), range(x8), digits(x8)
  write (*, '(a, 2i9)') 'ishft long:', int(ishft(f20, -40)), int(ibits(f20, 3, 9))
end program monte_carlo
