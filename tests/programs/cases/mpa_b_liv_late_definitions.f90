! Definitions of temporaries placed late (LIV in MPA and MPB) keep the results.
program liv_late_definitions
  implicit none
  real :: a(10), b(10), s
  real :: x, y, z, w
  integer :: i, j, k, m
  do i = 1, 10
    a(i) = i
    b(i) = 2*i
  end do
  s = 0
  do i = 1, 10
    s = s + a(i) * b(i) + a(i)
  end do
  print *, s
  x = 1.5
  y = 2.5
  j = 3
  k = 4
  do i = 1, 3
    z = x * y + real(i)
    m = j * k
    x = x + 1.0
    j = j + i
    w = z * x + real(m + j)
    print *, z, w, m, j
  end do
end program
