! Employee records held as an array of derived type, viewed through
! permutations produced by the generic sort on different keys.
module roster
  implicit none
  type person
    character(len=10) :: name
    character(len=6) :: dept
    integer :: age
    real :: salary
  end type person
  type(person), parameter :: staff(9) = (/ &
       person('Okafor    ', 'sales ', 41, 52000.0), &
       person('Lindqvist ', 'eng   ', 29, 71000.0), &
       person('Marchetti ', 'eng   ', 35, 83500.0), &
       person('abbott    ', 'admin ', 52, 47250.0), &
       person('Nakamura  ', 'sales ', 29, 52000.0), &
       person('Dubois    ', 'eng   ', 41, 66000.0), &
       person('Zielinski ', 'admin ', 23, 39900.0), &
       person('Alvarez   ', 'sales ', 35, 58800.0), &
       person('Brennan   ', 'eng   ', 52, 91000.0) /)
contains
  subroutine listing(title, p, perm)
    character(len=*), intent(in) :: title
    type(person), intent(in) :: p(:)
    integer, intent(in) :: perm(:)
    integer :: k
    write (*, '(a)') title
    do k = 1, size(perm)
      write (*, '(i3,2x,a10,1x,a6,i4,f10.1)') perm(k), p(perm(k))%name, &
           p(perm(k))%dept, p(perm(k))%age, p(perm(k))%salary
    end do
  end subroutine listing
end module roster
