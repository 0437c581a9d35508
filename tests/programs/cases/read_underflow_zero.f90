! A real input value that underflows is zero in all bits, whatever its
! sign, by list-directed, F, E, D and G editing, and nothing is reported;
! under the underflow trap (read_underflow_trap) they are error 176.
program read_underflow_zero
  implicit none
  real(4) :: x
  real(8) :: d
  character(len=12) :: t4(3), t8(3)
  character(len=8) :: fmts(4)
  integer :: i, j, ios
  t4 = (/ '-1e-50      ', '-0.7e-45    ', '1e-46       ' /)
  t8 = (/ '-1d-400     ', '-2.4e-324   ', '1e-330      ' /)
  fmts = (/ '(F12.0)', '(E12.3)', '(D12.0)', '(G12.0)' /)
  do i = 1, 3
    x = 1.0
    d = 1.0d0
    read (t4(i), *, iostat=ios) x
    write (*, '(A12,I5,1X,Z8.8)', advance='no') t4(i), ios, x
    read (t8(i), *, iostat=ios) d
    write (*, '(1X,A12,I5,1X,Z16.16)') t8(i), ios, d
    do j = 1, size(fmts)
      x = 1.0
      d = 1.0d0
      read (t4(i), fmts(j), iostat=ios) x
      write (*, '(2X,A8,I5,1X,Z8.8)', advance='no') fmts(j), ios, x
      read (t8(i), fmts(j), iostat=ios) d
      write (*, '(I5,1X,Z16.16)') ios, d
    end do
  end do
  ! Without IOSTAT= the value is zero too, and nothing is reported.
  read (t4(1), *) x
  read (t8(1), '(E12.3)') d
  write (*, '(Z8.8,1X,Z16.16)') x, d
end program
