module um_kinds
  implicit none
  private
  integer, parameter, public :: sp = kind(1.0), dp = kind(1.0d0)
  integer, parameter, public :: i4 = selected_int_kind(9)
  real(dp), parameter, public :: pi = 3.14159265358979323846_dp
  integer, public :: ncalls = 0
end module um_kinds
