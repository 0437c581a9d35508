module base_kinds
  implicit none
  integer, parameter :: rk = selected_real_kind(12)
  integer, parameter :: maxn = 8
  real(rk), parameter :: pi = 3.14159265358979_rk
  integer, save :: created = 0
  type shape
    character(len=8) :: kind = 'none'
    real(rk) :: dims(2) = 0.0_rk
  end type shape
end module base_kinds
