! A counted loop summing an array.
subroutine kernel(a, n, s)
  integer, intent(in) :: n
  real(8), intent(in) :: a(n)
  real(8), intent(out) :: s
  integer :: i
  s = 0
  do i = 1, n
    s = s + a(i)
  end do
end subroutine kernel

program counted_sum
  integer, parameter :: n = 100000
  real(8) :: a(n), s, t
  integer :: i, r
  do i = 1, n
    a(i) = mod(i, 13) * 0.5d0
  end do
  t = 0
  do r = 1, 300
    call kernel(a, n, s)
    t = t + s
  end do
  print '(f20.2)', t
end program counted_sum
