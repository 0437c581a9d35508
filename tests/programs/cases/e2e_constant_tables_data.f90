module tables_m
  implicit none
  integer, parameter :: dp = selected_real_kind(15)
  integer :: i_
  integer, parameter :: n = 5
  integer, parameter :: perm(n) = (/ (mod(3*i_, n) + 1, i_ = 1, n) /)
  integer, parameter :: mat(3, 4) = reshape((/ (i_*i_, i_ = 1, 12) /), (/ 3, 4 /))
  integer, parameter :: tmat(4, 3) = reshape(mat, (/ 4, 3 /), order=(/ 2, 1 /))
  real(dp), parameter :: w(4) = (/ 0.5_dp, 0.25_dp, 0.125_dp, 0.0625_dp /)
  real(dp), parameter :: wsq(4) = w * w + 1.0_dp
  character(len=*), parameter :: units(3) = (/ 'm  ', 'kg ', 's  ' /)
  character(len=*), parameter :: banner = repeat('=', 12) // ' run ' // repeat('=', 12)
  integer, parameter :: ksz = size(mat, 2) * kind(1.0_dp) + len(banner)
  integer, parameter :: lo = lbound(mat, 1), hi = ubound(tmat, 2)
  real(dp), parameter :: coeffs(0:3) = (/ 1.0_dp, -0.5_dp, 1.0_dp/6.0_dp, -1.0_dp/24.0_dp /)
  integer, parameter :: ipow(4) = 2**(/ 1, 3, 5, 7 /)
  integer, parameter :: picked(3) = perm((/ 5, 1, 3 /))
  integer, parameter :: row2(4) = mat(2, :)
  integer, parameter :: bits = ibset(0, 4) + ishft(3, 2) + iand(255, 60)
  character(len=3), parameter :: abc = achar(65) // char(66) // 'C'
  integer, parameter :: codes(3) = ichar((/ 'x', 'y', 'z' /))
  real(dp) :: table(3, 3)
  data table / 1.0_dp, 2*0.0_dp, 0.0_dp, 2.0_dp, 0.0_dp, 2*0.0_dp, 3.0_dp /
  integer :: ring(2, 5)
  data ((ring(i_, j_), i_ = 1, 2), j_ = 1, 5) / 10*0 /
  integer :: j_
end module tables_m

program constant_tables
  use tables_m
  implicit none
  integer :: i, j
  real(dp) :: x, p
  integer :: counts(lo:hi)
  real(dp) :: scratch(size(w), ksz / 10)
  write (*, '(a)') banner
  write (*, '(a, 5i3)') 'perm:', perm
  write (*, '(4i5)') (mat(i, :), i = 1, 3)
  write (*, '(3i5)') (tmat(i, :), i = 1, 4)
  write (*, '(4f10.6)') wsq
  write (*, '(3(a, "|"))') units
  write (*, '(a, i4, 2i3)') 'ksz lo hi:', ksz, lo, hi
  write (*, '(a, 4i5, 3i3)') 'ipow picked:', ipow, picked
  write (*, '(a, 4i5)') 'row2:', row2
  write (*, '(a, i5, 1x, a, 3i4)') 'bits abc codes:', bits, abc, codes
  x = 0.3_dp
  p = 0.0_dp
  do i = 3, 0, -1
    p = p*x + coeffs(i)
  end do
  write (*, '(a, f14.10)') 'poly:', p
  write (*, '(3f5.1)') table
  do j = 1, 5
    ring(:, j) = (/ j, -j /) + ring(:, j)
  end do
  write (*, '(10i3)') ring
  counts = 0
  do i = 1, 12
    counts(mod(i, hi - lo + 1) + lo) = counts(mod(i, hi - lo + 1) + lo) + mat(mod(i-1, 3) + 1, (i-1)/3 + 1)
  end do
  write (*, '(a, 3i6)') 'counts:', counts
  scratch = 1.0_dp
  write (*, '(a, 2i4, f8.2)') 'scratch shape:', shape(scratch), sum(scratch)
  write (*, '(a, i4, i4)') 'size/len:', size(units), len(units(1))
  write (*, '(a, i6)') 'sum mat section:', sum(mat(2:3, 1:4:2))
  write (*, '(a, 4i4)') 'maxloc param:', maxloc(mat), maxloc(tmat, dim=1)
end program constant_tables
