! E, D, Q and the E form of G with digits d and scale factor k outside
! -d < k < d + 2 (or G with no digits) end the WRITE with IOSTAT 155;
! the limits themselves are written.
program exponent_form_refused
  implicit none
  character(12) :: f(14)
  character(20) :: line
  integer :: ios, i
  real :: x
  double precision :: y
  real(16) :: q
  character(12) :: qf(3) = (/ '(Q10.0)     ', '(-3PQ10.2)  ', '(1PQ10.0)   ' /)
  f = (/ '(E9.0)      ', '(D12.0)     ', '(E9.0E3)    ', '(-2PE10.2)  ', &
         '(4PE10.2)   ', '(G9.0)      ', '(-3PG10.2)  ', '(1PE9.0)    ', &
         '(-1PE10.2)  ', '(3PE10.2)   ', '(ES9.0)     ', '(-3PG10.2)  ', &
         '(2P,E9.0)   ', '(-3PF8.4)   ' /)
  do i = 1, size(f)
    x = 5.0
    if (i == 12) x = 0.5
    line = 'unchanged'
    write(line, f(i), iostat=ios) x
    if (ios /= 0) line = ' '
    write(*, '(a12,i5,1x,a)') f(i), ios, trim(line)
  end do
  y = 5.0d6
  write(line, 100, iostat=ios) y
  write(*, '(a12,i5)') 'FORMAT -3P', ios
  write(line, '(1X,-2PD10.2)', iostat=ios) 0.0d0
  write(*, '(a12,i5)') '-2PD zero', ios
  write(line, '(E10.2,E9.0)', iostat=ios) 1.0, 2.0
  write(*, '(a12,i5)') 'second item', ios
  do i = 1, 3
    q = 5
    write(line, qf(i), iostat=ios) q
    if (ios /= 0) line = ' '
    write(*, '(a12,i5,1x,a)') qf(i), ios, trim(line)
  end do
  line = '7'
  read(line, '(E9.0)') x
  write(*, '(a12,f5.1)') 'read E9.0', x
100 format(-3PG12.2)
end program
