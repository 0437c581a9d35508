module kinds
  implicit none
  integer, parameter :: dp = kind(1.0d0), ik = kind(1)
  real(dp), parameter :: pi = 3.141592653589793_dp
end module

module settings_mod
  use kinds, only: dp
  implicit none
  type settings
     real(dp) :: tol = 1.0e-3, scale(3) = (/ 1, 2, 4 /)
     integer :: maxit = 1.0e2
     complex(dp) :: shift = 2
     real :: ratio = 1.5_dp
  end type
end module
