subroutine report(names, values, n)
  implicit none
  integer, intent(in) :: n
  character(len=*), intent(in) :: names(n)
  double precision, intent(in) :: values(n)
  integer :: i, best
  best = 1
  do i = 2, n
    if (values(i) > values(best)) best = i
  end do
  write(*, '(a,a,a,f9.4)') 'largest: ', trim(names(best)), ' ', values(best)
end subroutine report
