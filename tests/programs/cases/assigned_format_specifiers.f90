! A FORMAT label variable with an internal file that is an array element,
! and with subscripted UNIT=, REC= and IOSTAT= specifiers: the specifiers'
! values are computed after the label's compares.
program assigned_format_specifiers
  implicit none
  integer :: i, ios(3), u(2), r(3), k(3), lab, lab2
  character(len=12) :: buf(3)
100 format ('v=', i4, i4)
200 format (i4)
  u = 20
  r = (/ 3, 1, 2 /)
  assign 100 to lab
  assign 200 to lab2
  open (20, status='scratch', form='formatted', access='direct', recl=12)
  do i = 1, 3
    write (buf(i), lab, iostat=ios(i)) i * 10, r(i) + i
    write (u(1), lab2, rec=r(i)) i * 7
  end do
  do i = 1, 3
    read (u(2), lab2, rec=r(i), iostat=ios(i)) k(i)
  end do
  print *, buf, ios, k
end program
