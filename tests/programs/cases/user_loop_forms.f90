program loop_forms
  implicit none
  integer, parameter :: n = 9
  integer :: i, j, k, m, step, cnt, last
  integer :: a(n), b(n), c(n), d(0:n+1)
  real(8) :: x(n, n), y(n, n), s, t, v(n)
  integer :: lo, hi

  ! loop variable values after completion, zero-trip and negative steps
  cnt = 0
  do i = 1, 10, 3
    cnt = cnt + 1
  end do
  write (*, '(a, 2i4)') 'after 1,10,3: ', i, cnt
  cnt = 0
  do i = 10, 1
    cnt = cnt + 1
  end do
  write (*, '(a, 2i4)') 'zero trip: ', i, cnt
  do i = 10, 1, -4
  end do
  write (*, '(a, i4)') 'after 10,1,-4: ', i
  lo = 5
  hi = 2
  step = -1
  cnt = 0
  do i = lo, hi, step
    cnt = cnt + i
  end do
  write (*, '(a, 2i4)') 'variable step: ', i, cnt
  ! bounds changed in the body do not change the trip count
  hi = 4
  cnt = 0
  do i = 1, hi
    hi = hi + 1
    cnt = cnt + 1
  end do
  write (*, '(a, 3i4)') 'fixed trips: ', cnt, hi, i

  ! fusion candidates with offset dependences
  do i = 1, n
    a(i) = i * 3
  end do
  do i = 1, n
    b(i) = a(n + 1 - i) - a(i)
  end do
  do i = 2, n
    c(i) = b(i - 1) + a(i)
  end do
  c(1) = 0
  write (*, '(a, 9i4)') 'b ', b
  write (*, '(a, 9i4)') 'c ', c
  d = 0
  do i = 1, n
    d(i) = a(i)
  end do
  do i = 1, n
    d(i) = d(i + 1) + d(i - 1)
  end do
  write (*, '(a, 11i5)') 'd ', d

  ! scalar carried through fused loops
  s = 0.0d0
  do i = 1, n
    v(i) = real(i, 8) * 0.5d0
    s = s + v(i)
  end do
  t = 0.0d0
  do i = 1, n
    t = t + v(i) * s
  end do
  write (*, '(a, 2f10.3)') 's t ', s, t

  ! loop nests: interchange and a triangular reduction
  do j = 1, n
    do i = 1, n
      x(i, j) = real(i * 10 + j, 8)
    end do
  end do
  do i = 1, n
    do j = 1, n
      y(j, i) = x(i, j) * 2.0d0
    end do
  end do
  s = 0.0d0
  do j = 1, n
    do i = j, n
      s = s + y(i, j) - x(j, i) * 2.0d0
    end do
  end do
  write (*, '(a, f10.2, l2)') 'transpose check ', s, all(y == 2.0d0 * transpose(x))
  ! nest with exit in the inner loop and a conditional update
  last = 0
  outer: do i = 1, n
    do j = 1, n
      if (x(i, j) > 55.0d0) then
        last = last + j
        cycle outer
      end if
      if (i + j > 15) exit outer
    end do
  end do outer
  write (*, '(a, 3i4)') 'exit/cycle ', last, i, j
  ! max and location by hand vs intrinsic
  m = -huge(m)
  k = 0
  do i = 1, n
    if (b(i) > m) then
      m = b(i)
      k = i
    end if
  end do
  write (*, '(a, 4i4)') 'max by hand ', m, k, maxval(b), maxloc(b, dim=1)
  ! while loop with two exits
  i = 0
  j = 1
  do
    i = i + 1
    j = j * 3
    if (j > 1000) exit
    if (mod(j, 7) == 5) exit
  end do
  write (*, '(a, 2i6)') 'do forever ', i, j
  ! loop with a large stride near the integer limit
  cnt = 0
  do i = huge(i) - 10, huge(i) - 1, 4
    cnt = cnt + 1
  end do
  write (*, '(a, i4)') 'near huge ', cnt
  cnt = 0
  do k = -huge(k), -huge(k) + 20, 7
    cnt = cnt + 1
  end do
  write (*, '(a, i4)') 'near -huge ', cnt
end program loop_forms
