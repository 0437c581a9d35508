! Stack locals addressed with a constant subscript far from the lower
! bound, so that the folded frame displacement is above the frame pointer.
program far_subscripts
  implicit none
  integer :: ia(40), n
  integer(2) :: h2
  ia = 0
  h2 = -32745_2
  ia(int(h2) + 32770) = 7
  n = -75
  ia(n + 100) = ia(n + 100) + 1
  print *, maxloc(ia), ia(25)
  call far(-75, -32745_2)
  call far_loop(-32745_2, -32761_2)
end program

subroutine far(n, h2)
  implicit none
  integer :: n, ia(40), ib(40), q
  integer(2) :: h2
  real(8) :: x(30)
  ia = 0
  ib = (/ (q, q = 1, 40) /)
  x = 0d0
  ia(h2 + 32770) = 7
  ia(n + 90) = ib(n + 100) * 2
  x(n + 105) = 2.5d0
  print *, maxloc(ia), ia(15), ia(25), maxloc(x), x(n + 105)
end subroutine

subroutine far_loop(first, last)
  implicit none
  integer(2) :: first, last, h2
  integer :: ia(40), ib(40), q
  ib = (/ (q, q = 1, 40) /)
  ia = 0
  do h2 = first, last, -5_2
    ia(int(h2) + 32770) = ib(int(h2) + 32770 - 5)
  end do
  print *, ia(9:26)
end subroutine
