! Lowest module: kinds, constants and a counter kept between calls.
module kinds_base
  implicit none
  integer, parameter, public :: wp = kind(1d0)
  integer, parameter, private :: hidden = 42
  real(wp), parameter :: pi = 3.14159265358979323846_wp
  integer, public, save :: created = 0
  public :: next_id
contains
  integer function next_id()
    integer, save :: id = hidden
    id = id + 1
    next_id = id
  end function next_id
end module kinds_base
