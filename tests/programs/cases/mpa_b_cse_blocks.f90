! Common expressions inside a block and across blocks of a loop, loads of a
! stored value, and sine/cosine pairs of one argument.
program mpa_b_cse_blocks
  implicit none
  integer :: i, k, n
  integer :: a, b, x, y, s
  integer(2) :: h(4)
  integer :: m(4)
  real(8) :: t, sn(5), cs(5), tot
  real(4) :: u, su(5), cu(5)
  n = 5
  s = 0
  do i = 1, n
    a = i * 3
    b = i + 7
    x = a + b
    y = a + b
    if (mod(i, 2) == 0) then
      k = a + b
    else
      k = (a + b) * 2
    end if
    s = s + x * y + k
  end do
  print *, s
  do i = 1, 4
    m(i) = i * 1000 + 7
    h(i) = m(i)
    m(i) = h(i) + 1
    k = h(i)
    print *, m(i), k
  end do
  tot = 0.0d0
  do i = 1, n
    t = 0.25d0 * i
    sn(i) = sin(t)
    cs(i) = cos(t)
    tot = tot + sin(t) * cos(t)
  end do
  print '(5f12.8)', sn
  print '(5f12.8)', cs
  print '(f14.10)', tot
  do i = 1, n
    u = 0.5 * i
    cu(i) = cos(u)
    su(i) = sin(u)
  end do
  print '(5f10.6)', su
  print '(5f10.6)', cu
end program
