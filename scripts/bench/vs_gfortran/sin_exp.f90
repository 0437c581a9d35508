! A loop calling SIN and EXP, 1,000,000 times.
program sin_exp
  implicit none
  integer :: i
  real(8) :: s, x
  s = 0
  do i = 1, 1000000
    x = i * 1.0d-6
    s = s + sin(x) * exp(-x)
  end do
  print '(f20.6)', s
end program sin_exp
