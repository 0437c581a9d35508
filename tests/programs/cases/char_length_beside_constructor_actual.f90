! A call whose CHARACTER actual has a length known only at run time (from
! an assumed-length dummy) beside an array constructor actual with an
! implied DO: the length is kept across the constructor's loops.
function lencat(x, w) result(res)
  implicit none
  character(len=*), intent(in) :: x
  integer, intent(in) :: w(4)
  integer :: res
  res = 100 * len(x) + sum(w)
end function lencat
subroutine showlen(y)
  implicit none
  character(len=*), intent(in) :: y
  integer, external :: lencat
  integer :: t2(5), ii
  t2 = (/ 35, -7, -19, -4, 26 /)
  write (*, '(3(1X, I0))') lencat(adjustl(y // y), (/ (t2(ii+1), ii = 1, 4) /)), &
      lencat(y // 'z', (/ (ii, ii = 1, 4) /)), lencat(adjustr(y), (/ t2(1:2), (ii, ii = 1, 2) /) + 1)
end subroutine showlen
program charlenctor
  implicit none
  call showlen('ab ')
  call showlen('')
end program charlenctor
