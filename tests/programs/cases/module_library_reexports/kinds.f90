module kinds
  implicit none
  integer, parameter :: dp = selected_real_kind(12), sp = kind(1.0)
  integer, parameter :: ik = selected_int_kind(8)
  real(dp), parameter :: pi = 3.14159265358979_dp
  integer, parameter :: primes(5) = (/ 2, 3, 5, 7, 11 /)
  real(dp), parameter :: weights(3) = (/ 0.25_dp, 0.5_dp, 0.25_dp /)
  character(len=*), parameter :: tag = 'lib'
end module kinds
