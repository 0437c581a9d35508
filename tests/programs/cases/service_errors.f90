! Error control and IOSTAT texts through the service routines.
program service_errors
  integer :: zc_iosmsg, n
  character(len=60) :: text
  integer :: i, t
  ! Error 301 (an invalid clock unit) no longer ends the program at its
  ! limit; 400 is outside the table.
  call errset(301, 300, 0, 0, 0, 0)
  do i = 1, 12
    call clock(t, 5, 0)
  end do
  print *, 'after', i
  call errset(400, 1, 0, 0, 0, 0)
  n = zc_iosmsg(9999, text)
  print *, n, '[', trim(text), ']'
  n = zc_iosmsg(21, text)
  print *, n, trim(text)
end program
