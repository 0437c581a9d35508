! Induction uses beyond a constant offset or factor: a product with an
! invariant read at run time (zero too), a sum and a difference of two
! induction variables, and conversions of the DO variable to INTEGER(8)
! and REAL.
program induction_forms_eval
  implicit none
  integer :: a(0:2000), i, j, k, m, n, t
  integer(8) :: k8, s8
  real :: x, sx
  double precision :: d, sd
  read (*, *) m, n
  a = 0
  do i = 1, n
    k = i * m
    a(k) = a(k) + i
  end do
  print *, sum(a), a(m), a(n * m)
  t = 0
  do i = 1, n
    k = m * i
    t = t + k
  end do
  print *, t, k
  j = 1000
  t = 0
  do i = 1, n
    k = i + j
    t = t + k
    j = j - 3
  end do
  print *, t, k, j
  j = 5
  t = 0
  do i = 1, n
    k = j - i
    t = t + k * 2
    j = j + 2
  end do
  print *, t, k, j
  s8 = 0
  do i = 1, n
    k8 = i
    s8 = s8 + k8 * 3000000000_8
  end do
  print *, s8, k8
  sx = 0
  sd = 0
  do i = -n, n, 2
    x = real(i)
    d = dble(i)
    sx = sx + x * 0.5
    sd = sd + d * d
  end do
  print *, nint(sx * 100), nint(sd), nint(x), nint(d)
  m = 0
  a = 0
  do i = 1, 20
    k = i * m
    a(k) = a(k) + 1
  end do
  print *, a(0), sum(a)
end program
