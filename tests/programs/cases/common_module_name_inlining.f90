! A COMMON block a used module declares and the program declares again
! under its own member names, compiled with inline expansion: stores
! through either name are seen through the other.
module cmn_data
  implicit none
  integer :: ma(0:9)
  common /cmn/ ma
end module cmn_data

program common_module_name_inlining
  use cmn_data
  implicit none
  integer :: mb(0:9), i
  common /cmn/ mb
  mb = 0
  do i = 1, 8
    ma(i) = 5 * i
  end do
  print '(10(1x, i0))', mb
  do i = 0, 9
    mb(i) = mb(i) + i
  end do
  print '(10(1x, i0))', ma
  print '(i0)', sum(ma) + sum(mb)
end program common_module_name_inlining
