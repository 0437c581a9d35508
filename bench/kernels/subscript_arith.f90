! Repeated subscript arithmetic on a 2-D array.
subroutine kernel(a, n, s)
  integer, intent(in) :: n
  real(8), intent(in) :: a(n, n)
  real(8), intent(out) :: s
  integer :: i, j
  s = 0
  do j = 2, n - 1
    do i = 2, n - 1
      s = s + a(i, j) * a(i - 1, j) + a(i, j) * a(i + 1, j) + a(i, j - 1) - a(i, j + 1)
    end do
  end do
end subroutine kernel

program subscript_arith
  integer, parameter :: n = 300
  real(8) :: a(n, n), s, t
  integer :: i, j, r
  do j = 1, n
    do i = 1, n
      a(i, j) = mod(i + 2 * j, 9) * 0.125d0
    end do
  end do
  t = 0
  do r = 1, 20
    call kernel(a, n, s)
    t = t + s
  end do
  print '(f20.4)', t
end program subscript_arith
