! Counted DO loops whose bounds are read at run time, with branches in
! their bodies: values near the ends of INTEGER(4) and INTEGER(8), steps
! up and down, zero-trip loops, the DO variable read after the loop. The
! products are only formed where they stay in range.
program loop_scalar_guarded_trips
  implicit none
  integer :: m, n, s, i, k, t, r
  integer(8) :: m8, n8, i8, t8
  integer :: f(0:63)
  do i = 0, 63
    f(i) = mod(i * 5, 7) - 3
  end do
  do r = 1, 12
    read (*, *) m, n, s
    t = 0
    do i = m, n
      if (abs(i) < 100000) then
        k = i * 4
        if (f(iand(i, 63)) > 0) t = t + k
      else
        t = t + f(iand(i, 63))
      end if
    end do
    write (*, '(a, 4(1x, i0))') 'up', m, n, t, i
    t = 0
    do i = n, m, -s
      if (abs(i) < 100000) then
        k = 3 * i + 7
        if (f(iand(i, 63)) /= 0) t = t + k
      else
        t = t - 1
      end if
    end do
    write (*, '(a, 5(1x, i0))') 'down', n, m, -s, t, i
    t = 0
    do i = m, n, s
      if (f(iand(i, 63)) < 0) then
        t = t + 1
      else if (abs(i) < 1000) then
        t = t + (100 - i)
      end if
    end do
    write (*, '(a, 5(1x, i0))') 'c - i', m, n, s, t, i
    m8 = int(m, 8) * 3000000000_8
    n8 = int(n, 8) * 3000000000_8 + 1
    t8 = 0
    do i8 = m8, n8, int(s, 8) * 1000000000_8
      if (abs(i8) < 100000000000_8) then
        if (f(int(iand(i8, 63_8))) > 0) t8 = t8 + i8 * 5
      else
        t8 = t8 + 1
      end if
    end do
    write (*, '(a, 4(1x, i0))') 'i8', m8, n8, t8, i8
  end do
end program loop_scalar_guarded_trips
