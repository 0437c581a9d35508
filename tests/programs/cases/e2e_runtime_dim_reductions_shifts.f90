program runtime_dims
  implicit none
  integer :: m(3, 4), c3(2, 3, 4), k, i, j, shp(2), nc
  real :: r(3, 4)
  character(len=3) :: w(5)
  logical :: t
  m = reshape((/ (mod(i*5, 7) - 3, i = 1, 12) /), (/ 3, 4 /))
  c3 = reshape((/ (mod(i*11, 13), i = 1, 24) /), (/ 2, 3, 4 /))
  r = real(m) * 0.5
  do k = 1, 2
    write (*, '(a, i2, 4i4)') 'sum dim', k, sum(m, dim=k)
    write (*, '(a, i2, 4i4)') 'maxloc dim', k, maxloc(m, dim=k)
    write (*, '(a, i2, 4i4)') 'minloc mask dim', k, minloc(m, dim=k, mask=m > -2)
    write (*, '(a, i2, 4l2)') 'any dim', k, any(m > 2, dim=k)
    write (*, '(a, i2, 4i3)') 'count dim', k, count(m < 0, dim=k)
    write (*, '(a, i2, 4f6.1)') 'maxval dim', k, maxval(r, dim=k, mask=r < 1.0)
    write (*, '(a, i2, 12i3)') 'cshift dim', k, cshift(m, 1, dim=k)
    write (*, '(a, i2, 12i3)') 'eoshift dim', k, eoshift(m, -1, boundary=9, dim=k)
    write (*, '(a, i2, 2i3)') 'size dim', k, size(m, dim=k), ubound(m, k)
  end do
  do k = 1, 3
    write (*, '(a, i2, 12i4)') 'c3 sum', k, sum(c3, dim=k)
    write (*, '(a, i2, 12i3)') 'c3 maxloc', k, maxloc(c3, dim=k, mask=mod(c3, 2) == 0)
    write (*, '(a, i2, 12i4)') 'c3 product', k, product(shape(sum(c3, dim=k)))
  end do
  write (*, '(a, 24i3)') 'c3 cshift arr:', cshift(c3, shift=reshape((/ 1, -1, 2, 0, 3, 1 /), (/ 2, 3 /)), dim=3)
  do k = 1, 3
    nc = k - 1
    write (*, '(a, 2i2, 3i3)') 'spread', k, nc, shape(spread((/ 1, 2 /), dim=min(k, 2), ncopies=nc))
  end do
  write (*, '(a, 12i3)') 'spread dim2:', spread((/ 1, 2, 3 /), 2, 4)
  shp = (/ 2, 6 /)
  write (*, '(a, 2i3)') 'reshape runtime shape:', shape(reshape(m, shp))
  write (*, '(6i3)') reshape(m, shp)
  write (*, '(a, 12i3)') 'pack all:', pack(m, .true.)
  t = .false.
  write (*, '(a, i3)') 'pack none size:', size(pack(m, t))
  write (*, '(a, 12i3)') 'unpack scalar field:', unpack((/ (i, i = 1, 12) /), m > 1, -1)
  write (*, '(a, 6i3)') 'transpose strided:', transpose(m(1:3:2, 2:4))
  write (*, '(a, 2i3, i4)') 'matmul zero:', shape(matmul(m(:, 1:0), reshape((/ (i, i = 1, 0) /), (/ 0, 2 /)))), &
       sum(matmul(m(:, 1:0), reshape((/ (i, i = 1, 0) /), (/ 0, 2 /))))
  w = (/ 'abc', 'def', 'ghi', 'jkl', 'mno' /)
  write (*, '(5("[", a, "]"))') eoshift(w, 2)
  write (*, '(5("[", a, "]"))') eoshift(w, -1, boundary='***')
  write (*, '(5("[", a, "]"))') cshift(w, -2)
  write (*, '(5("[", a, "]"))') merge(w, 'zzz', (/ .true., .false., .true., .false., .true. /))
  t = .true.
  write (*, '(12i3)') merge(m, -m, t)
  write (*, '(a, 2i3)') 'maxloc of empty:', maxloc(m(:, 1:0))
  j = 0
  write (*, '(a, 4i3)') 'sum empty dim:', sum(m(1:j, :), dim=1)
end program runtime_dims
