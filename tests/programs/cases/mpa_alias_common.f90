! COMMON and EQUIVALENCE storage seen through several names: partners of
! different types written and read in loops, COMMON members changed by a
! called subroutine between two equal expressions, a COMMON array passed
! as an actual argument, and loads of a COMMON member written through an
! EQUIVALENCE partner inside a loop.
program mpa_alias_common
  implicit none
  integer :: r(6), i
  real :: s(6)
  real(8) :: t(4)
  integer :: a, b, c
  common /cc/ a, b, c
  call partners(r)
  print '(6I12)', r
  call calls_between(r)
  print '(6I8)', r
  call array_and_dummy(s)
  print '(6F8.2)', s
  call invariant_through_partner(r)
  print '(6I8)', r
  call real_partners(t)
  print '(4F10.3)', t
  a = 1; b = 2; c = 3
  call blank_sums(r)
  print '(6I8)', r
  call char_partners(r)
  print '(6I8)', r
end program

subroutine partners(r)
  integer :: r(6)
  integer :: i, k
  real :: x
  integer :: ix
  equivalence (x, ix)
  k = 0
  do i = 1, 3
    x = real(i)
    r(i) = ix
    ix = ix + 1
    r(i+3) = int(x * 0.0) + ix - r(i)
  end do
end subroutine

subroutine calls_between(r)
  integer :: r(6)
  integer :: n, m, i, e1, e2
  common /cb/ n, m
  n = 2; m = 5
  do i = 1, 3
    e1 = n * m + i
    call change
    e2 = n * m + i
    r(2*i-1) = e1
    r(2*i) = e2
  end do
end subroutine

subroutine change
  integer :: n, m
  common /cb/ n, m
  n = n + 1
  m = m * 2
end subroutine

subroutine array_and_dummy(s)
  real :: s(6)
  real :: w(6)
  common /cw/ w
  integer :: i
  do i = 1, 6
    w(i) = real(i)
  end do
  call scale(w, 6)
  do i = 1, 6
    s(i) = w(i) + w(7 - i)
  end do
end subroutine

subroutine scale(v, n)
  integer :: n
  real :: v(n)
  integer :: i
  do i = 1, n
    v(i) = v(i) * 2.0 + 0.5
  end do
end subroutine

subroutine invariant_through_partner(r)
  integer :: r(6)
  integer :: p, q, i
  integer :: pq(2)
  common /cp/ p, q
  equivalence (p, pq)
  p = 10; q = 20
  do i = 1, 3
    r(i) = p + q
    pq(mod(i, 2) + 1) = i
  end do
  do i = 4, 6
    r(i) = q * 2
    pq(2) = i
  end do
end subroutine

subroutine real_partners(t)
  real(8) :: t(4)
  real(8) :: d
  integer(4) :: h(2)
  common /cd/ d
  equivalence (d, h)
  integer :: i
  d = 2.0d0
  do i = 1, 2
    t(i) = d
    h(2) = h(2) + 1048576
    t(i+2) = d
  end do
end subroutine

subroutine blank_sums(r)
  integer :: r(6)
  integer :: a, b, c, i
  common /cc/ a, b, c
  integer :: z(3)
  equivalence (a, z)
  do i = 1, 3
    r(i) = a + b + c
    z(i) = z(i) * 10
    r(i+3) = a + b + c
  end do
end subroutine

subroutine char_partners(r)
  integer :: r(6)
  character(len=4) :: s
  integer(1) :: b(4)
  equivalence (s, b)
  integer :: i
  s = 'abcd'
  do i = 1, 3
    r(i) = ichar(s(i:i))
    b(i) = b(i) + 1_1
    r(i+3) = ichar(s(i:i))
  end do
end subroutine
