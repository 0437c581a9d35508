! The private specific of a public generic is not visible by its own name.
module counts
  implicit none
  private
  public :: twice
  interface twice
    module procedure twice_int
  end interface
contains
  integer function twice_int(k)
    integer, intent(in) :: k
    twice_int = 2 * k
  end function
end module
program private_specific_by_name
  use counts
  implicit none
  print *, twice(3), twice_int(3)
end program
