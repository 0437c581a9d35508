! Clock texts, dates and processor times.
program service_time
  character(len=24) :: fdate, ctime
  character(len=10) :: c
  character(len=5) :: jdate
  character(len=24) :: t
  real :: etime, dtime, a(2), b(2), e, d1, d2, s
  integer :: i
  t = fdate()
  print *, len_trim(t)
  print *, ctime(0)
  call date(c)
  print *, verify(c(1:8), '0123456789-') == 0, c(3:3) == '-', c(6:6) == '-', c(9:10) == '  '
  t = jdate()
  print *, verify(t(1:5), '0123456789') == 0, t(6:) == ' '
  d1 = dtime(a)
  d2 = dtime(b)
  print *, d1 >= 0.0, d2 >= 0.0, b(1) >= 0.0, b(2) >= 0.0
  e = etime(a)
  s = a(1) + a(2)
  print *, abs(e - s) <= 1.0e-6 * abs(s)
end program
