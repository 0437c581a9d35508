! SIN and COS of one argument in a loop.
subroutine kernel(n, s)
  integer, intent(in) :: n
  real(8), intent(out) :: s
  integer :: i
  real(8) :: x
  s = 0
  do i = 1, n
    x = i * 1.0d-5
    s = s + sin(x) * cos(x)
  end do
end subroutine kernel

program sin_cos_pair
  real(8) :: s
  call kernel(500000, s)
  print '(f20.6)', s
end program sin_cos_pair
