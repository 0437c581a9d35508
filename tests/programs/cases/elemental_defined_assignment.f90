module ea_mod
  implicit none
  type interval
    real :: lo, hi
  end type interval
  interface assignment(=)
    module procedure from_real
  end interface
contains
  elemental subroutine from_real(iv, x)
    type(interval), intent(out) :: iv
    real, intent(in) :: x
    iv%lo = x - 0.5
    iv%hi = x + 0.5
  end subroutine from_real
end module ea_mod
program elemental_defined_assignment
  use ea_mod
  implicit none
  type(interval) :: iv(3)
  real :: y(3)
  y = (/ 1.0, 2.5, -3.0 /)
  iv = y
  write(*,'(6f6.2)') iv
  iv%lo = 0.0
  iv = (/ 1.0, 2.5, -3.0 /)
  write(*,'(6f6.2)') iv
  iv = 7.0
  write(*,'(6f6.2)') iv
  iv(2:3) = y(1:2) * 2.0
  write(*,'(6f6.2)') iv
end program elemental_defined_assignment
