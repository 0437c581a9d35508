! A program without faults prints the same with and without run-time
! checks: loops, substrings, an adjustable dummy and a call with matching
! arguments.
program checks_clean
  implicit none
  integer :: a(10), i, total
  character(len=5) :: s
  do i = 1, 10
    a(i) = i
  end do
  call sum_up(a, 10, total)
  s = 'abcde'
  write (*, '(i3,1x,a,i2)') total, s(2:4), len(s(i-9:i-6)) * 5 + a(5)
end program checks_clean

subroutine sum_up(x, n, t)
  implicit none
  integer, intent(in) :: n
  integer, intent(in) :: x(n)
  integer, intent(out) :: t
  integer :: j
  t = 0
  do j = 1, n
    t = t + x(j)
  end do
end subroutine sum_up
