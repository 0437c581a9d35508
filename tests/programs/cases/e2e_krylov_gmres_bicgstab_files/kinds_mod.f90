module gm_kinds
  implicit none
  integer, parameter :: dp = selected_real_kind(12, 100)
end module gm_kinds
