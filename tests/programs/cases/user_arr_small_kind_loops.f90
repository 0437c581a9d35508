! DO loops of INTEGER(1) and INTEGER(2) variables up to the ends of their
! ranges, with subscripts computed from them, strength-reduced products,
! and sums kept in wider kinds.
! (gfortran never ends the loops that run up to the end of a kind's range;
! the values printed are the sums of the iterations the loops state.)
program ua_small_kind_loops
  implicit none
  integer(1) :: i1, lo1, hi1
  integer(2) :: i2, lo2, hi2, st2
  integer :: cnt, t(-128:127)
  integer(8) :: acc
  real(8) :: r(0:400)

  read (*,*) lo1, hi1, lo2, hi2, st2
  cnt = 0; acc = 0
  do i1 = lo1, hi1
    cnt = cnt + 1
    acc = acc + int(i1, 8) * 3_8
  end do
  print '(a,i6,i10)', 'int1 up to the top ', cnt, acc
  cnt = 0; acc = 0
  do i1 = -lo1 - 1_1, -hi1 - 1_1, -1_1
    cnt = cnt + 1
    acc = acc + i1
  end do
  print '(a,i6,i10)', 'int1 down to the bottom ', cnt, acc
  t = 0
  do i1 = -127_1 - 1_1, 127_1
    t(i1) = int(i1) * 2
  end do
  print '(a,i10,2i6)', 'int1 full range ', sum(t), t(-128), t(127)
  cnt = 0; acc = 0
  do i2 = lo2, hi2, st2
    cnt = cnt + 1
    acc = acc + int(i2, 8) * int(i2, 8)
  end do
  print '(a,i8,i16)', 'int2 stepped to the top ', cnt, acc
  cnt = 0
  do i2 = hi2, lo2, -st2
    cnt = cnt + 1
  end do
  print '(a,i8)', 'int2 stepped down ', cnt
  r = 0.0d0
  do i2 = 0_2, 400_2
    r(i2) = real(i2, 8) * 0.5d0 + real(3_2 * i2, 8)
  end do
  print '(a,f14.2)', 'int2 subscripts ', sum(r)
  cnt = 0
  do i2 = 32760_2, 32767_2
    cnt = cnt + int(i2) - 32760
  end do
  print '(a,i6)', 'int2 last values ', cnt
end program ua_small_kind_loops
