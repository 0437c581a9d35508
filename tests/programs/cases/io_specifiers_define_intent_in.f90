! The variables an I/O statement stores into through its specifiers: the
! compiler refuses INTENT(IN) dummy arguments as IOSTAT=, SIZE=, IOLENGTH=
! and INQUIRE answers, as the internal file of a WRITE and as an object of
! a namelist READ; reading from one, naming it as FILE= and writing its
! namelist stay allowed.
subroutine report(n, line, flag, codes, k)
  integer, intent(in) :: n, codes(3)
  character(len=*), intent(in) :: line
  logical, intent(in) :: flag
  integer :: k
  character(len=8) :: buf
  namelist /cfg/ n, k
  read (*, *, iostat=n) k
  read (*, '(A)', advance='no', size=codes(2)) buf
  write (line, '(I3)') k
  write (line(2:3), '(I2)') k
  inquire (10, number=n, opened=flag)
  inquire (file=line, exist=flag)
  inquire (iolength=n) buf
  open (11, file=line, iostat=codes(k))
  read (line, '(I3)', iostat=k) k
  write (buf, '(I3)') n
  read (*, nml=cfg)
  write (*, nml=cfg)
end subroutine
