program common_side_effects
  implicit none
  integer :: i, j, s, t(5), k
  real :: x, y, z
  common /cc/ t, k
  do i = 1, 5
    t(i) = i
  end do
  k = 2
  s = 0
  do i = 1, 5
    s = s + t(k) * i
    if (i == 3) call change()
    s = s + t(k)
  end do
  print *, s, k, t
  x = 2.0; y = 3.0
  z = 0.0
  do i = 1, 6
    z = z + x * y + x / y
    if (mod(i, 2) == 0) x = x + 1.0
    z = z - x * y
  end do
  print *, z
  s = 0
  do i = 1, 4
    do j = 1, 4
      s = s + (i * 4 + j) * (i * 4 + j) - (i * 4) * 2
      if (s > 500) s = s - 500
    end do
  end do
  print *, s
  s = 0
  j = 7
  do i = 1, 10
    s = s + j * 3 + i
    j = j + (i / 5)
  end do
  print *, s, j
end program
subroutine change()
  integer :: t(5), k
  common /cc/ t, k
  t(2) = 100
  k = 3
  t(3) = 1000
end subroutine
