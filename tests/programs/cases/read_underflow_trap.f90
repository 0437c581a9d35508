! Under -Ntrap=u an underflowing input value is error 176: with
! IOSTAT= the item keeps its value, without it the message and a zero.
program read_underflow_trap
  implicit none
  real :: x
  real(8) :: d
  integer :: ios
  character(len=12) :: t
  t = '-1e-50'
  x = 1.0
  read (t, *, iostat=ios) x
  write (*, '(I5,1X,Z8.8)') ios, x
  t = '1d-400'
  d = 1.0d0
  read (t, '(D12.0)', iostat=ios) d
  write (*, '(I5,1X,Z16.16)') ios, d
  read (t, '(D12.0)') d
  write (*, '(Z16.16)') d
  t = '1e-30'
  read (t, *) x
  write (*, '(ES10.2)') x
end program
