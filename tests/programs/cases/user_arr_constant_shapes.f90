module pmod
  implicit none
  integer, parameter :: dp = selected_real_kind(12)
  integer :: i
  integer, parameter :: grid(2,3) = reshape((/ 1, 2, 3, 4, 5, 6 /), (/ 2, 3 /))
  integer, parameter :: rp(3,3) = reshape((/ 1, 2 /), (/ 3, 3 /), pad=(/ 0 /), order=(/ 2, 1 /))
  integer, parameter :: cube(2,2,2) = reshape((/ (3*i, i = 1, 5) /), (/ 2, 2, 2 /), pad=(/ -1, -2 /), order=(/ 3, 2, 1 /))
  integer, parameter :: lens(4) = (/ 3, 2, 1, 3 /)
  integer, parameter :: nb = size(grid, 2) + ubound(cube, 3)
  complex, parameter :: cz = (3.0, -4.0)
  complex(dp), parameter :: czd = (0.5_dp, 2.0_dp)
  character(len=3), parameter :: words(4) = (/ 'abc', 'de ', 'f  ', 'ghi' /)
end module pmod

program fold
  use pmod
  implicit none
  character(len=3) :: cw(4), cm(2,2)
  logical :: lg(5)
  integer :: g(2,3)
  print '(6I3)', grid, transpose(grid)
  print '(3I4)', sum(grid, dim=1), maxval(grid, dim=2), count(grid > 2)
  print '(4I3)', pack(grid, grid > 2)
  print '(6I3)', cshift(transpose(grid), 1, dim=1), eoshift(grid, 1, boundary=-1, dim=2)
  print '(9I2)', rp
  print '(8I3)', cube, nb, lens(cube(1,1,:) / 3)
  print '(8I2)', spread((/ 5, 6 /), 2, 4), maxloc(grid)
  print '(2F8.3)', cz, conjg(cz), cz * czd
  print '(2F12.6)', czd, czd ** 3, czd ** (-2)
  print '(F8.3)', abs(cz)
  print '(L2,2I4)', kind(czd) == dp, precision(czd), range(cz)
  cw = cshift(words, -1)
  print '(4(A,"|"))', cw
  print '(4(A,"|"))', eoshift(words, 2)
  print '(4(A,"|"))', eoshift(words, -1, boundary='xyz')
  cm = reshape(words, (/ 2, 2 /), order=(/ 2, 1 /))
  print '(4(A,"|"))', cm
  print '(4(A,"|"))', transpose(cm)
  print '(4(A,"|"))', merge(words, (/ '111', '222', '333', '444' /), (/ .true., .false., .false., .true. /))
  print '(4(A,"|"))', pack(words, words /= 'de ')
  print '(4(A,"|"))', spread(words(2), 1, 3)
  print '(I3)', maxloc(len_trim(words)), minloc(len_trim(words))
  lg = (/ .true., .false., .true., .true., .false. /)
  print '(5L2)', eoshift(lg, 2), cshift(lg, 3), eoshift(lg, -1, .true.)
  print '(5L2)', pack(lg, lg), unpack(lg(1:3), lg, .false.)
  print '(L2)', any(lg(2:5:3)), all(lg(1:4:2))
  g = grid
  print '(3I4)', sum(g(:, 3:1:-1), dim=1) - sum(grid(:, 3:1:-1), dim=1) + g(1, :)
  print '(2I4)', maxval(g, dim=2, mask=g < 5), minval(g, dim=2, mask=g > 1)
  print '(2I4)', (maxloc(g(:, i)), i = 1, 3)
end program fold
