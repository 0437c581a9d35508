! A scalar accumulation into one array element S(K).
subroutine kernel(s, k, a, n)
  integer, intent(in) :: n, k
  real(8), intent(inout) :: s(*)
  real(8), intent(in) :: a(n)
  integer :: i
  do i = 1, n
    s(k) = s(k) + a(i)
  end do
end subroutine kernel

program accumulate_sk
  integer, parameter :: n = 100000
  real(8) :: s(8), a(n)
  integer :: i, r
  s = 0
  do i = 1, n
    a(i) = mod(i, 3) * 0.5d0
  end do
  do r = 1, 300
    call kernel(s, 1 + mod(r, 8), a, n)
  end do
  print '(f20.2)', sum(s)
end program accumulate_sk
