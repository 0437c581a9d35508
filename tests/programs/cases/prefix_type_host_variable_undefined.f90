module pfx_host_var_undef
  implicit none
  integer :: vec = 3
contains
  type(vec) function own(i)
    integer :: i
  end function
end module
