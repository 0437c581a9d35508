module a_const
  implicit none
  integer, parameter :: rk = kind(1.0d0), ck = kind('a')
  integer, parameter :: nmax = 12
  integer, parameter :: table(2,3) = reshape((/ 1, 2, 3, 4, 5, 6 /), (/ 2, 3 /))
  character(len=3), parameter :: names(3) = (/ 'one', 'two', 'thr' /)
  real(rk), parameter :: half = 0.5_rk
  logical, parameter :: flags(3) = (/ .true., .false., .true. /)
end module a_const
