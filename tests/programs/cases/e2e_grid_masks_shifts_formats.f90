program grid_analysis
  implicit none
  integer, parameter :: sp = selected_real_kind(6), dp = selected_real_kind(15)
  integer, parameter :: nx = 6, ny = 5
  real(dp) :: t(nx, ny), g(nx, ny), avg(ny), tt(ny, nx)
  real(sp) :: s(10)
  integer :: i, j, loc(2), iv(12), idx(nx)
  logical :: hot(nx, ny)
  integer, allocatable :: picked(:)
  real(dp), allocatable :: col(:)

  forall (i = 1:nx, j = 1:ny) t(i, j) = 10.0_dp*sin(0.5_dp*i) + real(j*j, dp)*cos(0.3_dp*i*j)
  write (*, '(a)') 'field:'
  write (*, '(6f8.3)') t
  hot = t > 5.0_dp
  write (*, '(a, i3)') 'hot count:', count(hot)
  write (*, '(a, 5i3)') 'hot per column:', count(hot, dim=1)
  write (*, '(a, 6i3)') 'hot per row:', count(hot, dim=2)
  loc = maxloc(t)
  write (*, '(a, 2i3, f9.4)') 'max at', loc, t(loc(1), loc(2))
  write (*, '(a, 2i3)') 'min at', minloc(t)
  write (*, '(a, 5i3)') 'maxloc dim1:', maxloc(t, dim=1)
  write (*, '(a, 6i3)') 'minloc dim2 mask:', minloc(t, dim=2, mask=t > 0.0_dp)
  write (*, '(a, 2i3)') 'maxloc mask:', maxloc(t, mask=.not. hot)
  write (*, '(a, f10.4)') 'maxval mask:', maxval(t, mask=.not. hot)
  write (*, '(a, 5f9.3)') 'sum dim1 mask:', sum(t, dim=1, mask=hot)
  write (*, '(a, 6f10.3)') 'product dim2:', product(t(:, 1:2), dim=2)

  where (hot)
    g = t - 5.0_dp
  elsewhere (t < 0.0_dp)
    g = -1.0_dp
  elsewhere
    g = 0.0_dp
  end where
  write (*, '(a)') 'classified:'
  write (*, '(6f7.2)') g

  avg = sum(t, dim=1)/nx
  g = t - spread(avg, dim=1, ncopies=nx)
  write (*, '(a, es12.3)') 'centered sum check:', merge(0.0_dp, 1.0_dp, all(abs(sum(g, dim=1)) < 1.0e-12_dp))
  tt = transpose(t)
  write (*, '(a, l2)') 'transpose ok:', all(tt(3, :) == t(:, 3))
  write (*, '(a, 5f9.3)') 'matmul row:', matmul((/ (1.0_dp, i = 1, nx) /), t)

  iv = (/ (mod(7*i, 12) - 5, i = 1, 12) /)
  write (*, '(12i3)') iv
  write (*, '(12i3)') cshift(iv, 3)
  write (*, '(12i3)') cshift(iv, -2)
  write (*, '(12i3)') eoshift(iv, 4, boundary=99)
  write (*, '(12i3)') eoshift(iv, -3)
  write (*, '(4i4)') cshift(reshape(iv, (/ 3, 4 /)), shift=(/ 1, -1, 2 /), dim=2)
  write (*, '(4i4)') eoshift(reshape(iv, (/ 3, 4 /)), shift=1, dim=1, boundary=(/ -7, -8, -9, -10 /))
  allocate (picked(count(iv > 0)))
  picked = pack(iv, iv > 0)
  write (*, '(a, i3, a, 12i3)') 'packed', size(picked), ':', picked
  write (*, '(12i3)') pack(iv, iv < 0, vector=(/ (100, i = 1, 12) /) - 100 + iv)
  write (*, '(12i3)') unpack((/ 1, 2, 3, 4, 5 /), mask=iv > 2, field=0)
  write (*, '(a, 12i3)') 'strided:', iv(12:1:-3), iv(2:11:4)
  iv(1:12:2) = iv(2:12:2)
  write (*, '(12i3)') iv
  idx = (/ 6, 4, 2, 5, 3, 1 /)
  allocate (col(nx))
  col = t(idx, 2)
  write (*, '(6f8.3)') col
  col(idx) = (/ (real(i, dp), i = 1, nx) /)
  write (*, '(6f6.1)') col
  deallocate (col, picked)

  s = (/ (2.0_sp**(i-4) * (-1.0_sp)**i * 1.2345_sp, i = 1, 10) /)
  write (*, '(a)') 'formats:'
  write (*, '(5f10.4)') s(1:5)
  write (*, '(5e12.4)') s(6:10)
  write (*, '(5es11.3)') s(1:5)
  write (*, '(5en12.3)') s(6:10)
  write (*, '(5g12.4)') s(1:5)
  write (*, '(5g12.4)') s(6:10) * 1.0e4_sp
  write (*, '(3g14.5e3)') 123456.7_sp, 0.000123_sp, 1.0e-10_sp
  write (*, '(i6, i6.4, i3, b12, o6, z6)') 42, 42, 12345, 42, 42, 255
  write (*, '(f8.0, f8.1, f6.3, f4.1)') 2.75_sp, -0.05_sp, 1.0_sp, 9.96_sp
  write (*, '(sp, f8.2, ss, f8.2, 1p, e12.4, 0p, f8.3)') 1.5_sp, 1.5_sp, 31.25_sp, 2.0_sp
end program grid_analysis
