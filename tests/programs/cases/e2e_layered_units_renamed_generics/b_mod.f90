module more_units
  use base_units, only: length, operator(+), describe, len_text => to_text
  implicit none
  private
  public :: length, mass, operator(+), describe, len_text, operator(*)
  type mass
     real :: kg = 0.
  end type mass
  interface operator(+)
     module procedure add_mass
  end interface
  interface operator(*)
     module procedure scale_mass, scale_len
  end interface
  interface describe
     module procedure describe_mass
  end interface
contains
  function add_mass(a, b) result(c)
    type(mass), intent(in) :: a, b
    type(mass) :: c
    c%kg = a%kg + b%kg
  end function add_mass
  function scale_mass(r, a) result(c)
    real, intent(in) :: r
    type(mass), intent(in) :: a
    type(mass) :: c
    c%kg = r * a%kg
  end function scale_mass
  function scale_len(r, a) result(c)
    real, intent(in) :: r
    type(length), intent(in) :: a
    type(length) :: c
    c%metres = r * a%metres
  end function scale_len
  subroutine describe_mass(a)
    type(mass), intent(in) :: a
    print '(a,f8.3,a)', 'mass ', a%kg, ' kg'
  end subroutine describe_mass
end module more_units
