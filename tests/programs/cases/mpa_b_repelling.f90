! Accumulations into one fixed element inside a loop; with two other
! stores to the same array in the loop the accumulation stays in the loop.
program mpa_b_repelling
  implicit none
  real :: s(8), a(100)
  integer :: i, k
  do i = 1, 100
    a(i) = real(i) * 0.5
  end do
  s = 1.0
  k = 3
  do i = 1, 100
    s(k) = s(k) + a(i)
    s(mod(i, 2) + 1) = s(mod(i, 2) + 1) + 1.0
    s(mod(i, 3) + 5) = s(mod(i, 3) + 5) + a(i)
  end do
  print '(8f10.2)', s
  s = 0.0
  do i = 1, 100
    s(k) = s(k) + a(i)
    s(mod(i, 2) + 1) = s(k) * 0.5
  end do
  print '(8f10.2)', s
end program mpa_b_repelling
