! A three-line internal subroutine called 10**6 times.
program internal_call
  integer :: i, k
  real(8) :: s
  k = 0
  s = 0
  do i = 1, 1000000
    call step(i)
  end do
  print '(i12, f20.2)', k, s
contains
  subroutine step(j)
    integer, intent(in) :: j
    k = k + mod(j, 3)
    s = s + 0.5d0 * j
  end subroutine step
end program internal_call
