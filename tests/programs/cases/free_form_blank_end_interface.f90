module free_form_blank_end_interface
  public :: operator(+), end interface
  integer :: k
end module
