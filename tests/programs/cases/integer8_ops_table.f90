! INTEGER(8) arithmetic, bit operations, comparisons and conversions over a
! table of values and counts read at run time, so every operation runs as
! compiled code (none is folded).
program integer8_ops_table
  implicit none
  integer, parameter :: nv = 8, nc = 12, np = 7
  integer(8) :: v(nv), w, x
  integer :: c(nc), p(np), cb(3), i, j, k, s
  integer(4) :: i4
  integer(4) :: m4(6)
  real(8) :: d(8)
  read *, v
  read *, c
  read *, p
  read *, m4
  read *, d
  read *, cb

  print '(a)', 'shifts: value count lshift rshift ishft(+) ishft(-)'
  do i = 1, nv
    do j = 1, nc
      k = c(j)
      print '(z16.16, i3, 4(1x, z16.16))', v(i), k, lshift(v(i), k), &
        rshift(v(i), k), ishft(v(i), k), ishft(v(i), -k)
    end do
  end do

  print '(a)', 'shift by an INTEGER(8) count'
  do j = 1, nc
    w = c(j)
    print '(i3, 3(1x, z16.16))', c(j), lshift(v(3), w), rshift(v(3), w), &
      ishft(v(3), -w)
  end do

  print '(a)', 'ishftc: value shift size result'
  do i = 1, nv
    do j = 1, np
      s = p(j)
      do k = -s + 1, s - 1, max(1, s / 3)
        print '(z16.16, 2i4, 1x, z16.16)', v(i), k, s, ishftc(v(i), k, s)
      end do
      print '(z16.16, 2i4, 1x, z16.16)', v(i), -s, s, ishftc(v(i), -s, s)
    end do
    print '(z16.16, i4, 1x, z16.16, 1x, z16.16)', v(i), 5, ishftc(v(i), 5), &
      ishftc(v(i), -37)
  end do

  print '(a)', 'iand ior ieor not'
  do i = 1, nv
    do j = 1, nv
      print '(i2, i2, 4(1x, z16.16))', i, j, iand(v(i), v(j)), ior(v(i), v(j)), &
        ieor(v(i), v(j)), not(v(j))
    end do
  end do

  print '(a)', 'ibset ibclr btest'
  do i = 1, nv
    do j = 1, np
      k = p(j) - 1
      print '(z16.16, i3, 2(1x, z16.16), l2)', v(i), k, ibset(v(i), k), &
        ibclr(v(i), k), btest(v(i), k)
    end do
  end do

  print '(a)', 'multiply divide mod modulo'
  do i = 1, nv
    do j = 1, nv
      if (abs(real(v(i), 8) * real(v(j), 8)) < 9.0d18) then
        print '(2i3, a, i20)', i, j, ' *', v(i) * v(j)
      end if
      if (v(j) == 0 .or. (v(j) == -1 .and. v(i) == -huge(w) - 1)) cycle
      print '(2i3, 3(1x, i20))', i, j, v(i) / v(j), mod(v(i), v(j)), &
        modulo(v(i), v(j))
    end do
  end do

  print '(a)', 'comparisons: < <= == /= >= >'
  do i = 1, nv
    do j = 1, nv
      print '(2i3, 6l2)', i, j, v(i) < v(j), v(i) <= v(j), v(i) == v(j), &
        v(i) /= v(j), v(i) >= v(j), v(i) > v(j)
    end do
  end do

  print '(a)', 'INTEGER(4) to and from INTEGER(8)'
  do i = 1, nv
    if (v(i) >= -huge(i4) - 1 .and. v(i) <= huge(i4)) then
      i4 = int(v(i), 4)
      print '(i21, 1x, i12)', v(i), i4
    end if
  end do
  do j = 1, size(m4)
    w = m4(j)
    x = int(m4(j), 8) * 65536_8 + m4(j)
    print '(i12, 2(1x, i21), 1x, z16.16, 4l2)', m4(j), w, x, x, &
      w + 1 > m4(j), w == m4(j), v(3) > m4(j), m4(j) <= v(5)
  end do

  print '(a)', 'REAL(8) to and from INTEGER(8)'
  do i = 1, nv
    print '(i21, 1x, es24.16)', v(i), real(v(i), 8)
  end do
  do i = 1, size(d)
    w = int(d(i), 8)
    x = nint(d(i), 8)
    print '(es24.16, 2(1x, i21), 1x, es24.16)', d(i), w, x, real(w, 8) * 2
  end do

  ! Past the bit size (an extension, not compared with gfortran): LSHIFT
  ! and RSHIFT of INTEGER(8) take the count modulo 256, so 100 shifts every
  ! bit out (RSHIFT leaves the sign), 256 none and 300 by 44.
  print '(a)', 'lshift and rshift by 100, 256 and 300'
  do i = 3, 5, 2
    do j = 1, size(cb)
      w = cb(j)
      print '(i4, 4(1x, z16.16))', cb(j), lshift(v(i), cb(j)), rshift(v(i), cb(j)), &
        lshift(v(i), w), rshift(v(i), w)
    end do
  end do
end program integer8_ops_table
