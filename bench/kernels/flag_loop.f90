! A loop testing a flag (fixed for the whole loop) in every iteration.
subroutine kernel(a, n, flag, s)
  integer, intent(in) :: n
  real(8), intent(in) :: a(n)
  logical, intent(in) :: flag
  real(8), intent(out) :: s
  integer :: i
  s = 0
  do i = 1, n
    if (flag) then
      s = s + a(i)
    else
      s = s - a(i)
    end if
  end do
end subroutine kernel

program flag_loop
  integer, parameter :: n = 100000
  real(8) :: a(n), s, t
  integer :: i, r
  do i = 1, n
    a(i) = mod(i, 11) * 0.25d0
  end do
  t = 0
  do r = 1, 300
    call kernel(a, n, mod(r, 3) /= 0, s)
    t = t + s
  end do
  print '(f20.2)', t
end program flag_loop
