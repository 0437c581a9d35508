! Named constant arrays (local, from a module, CHARACTER, derived, with
! lower bounds and a section of one) given to assumed-shape dummies.
module m
  integer, parameter :: mp(0:2) = (/ 7, 8, 9 /)
end module
program p
  use m
  implicit none
  type pt
    integer :: i
    real :: r
  end type
  integer, parameter :: ip(2, 3) = reshape((/ 1, 2, 3, 4, 5, 6 /), (/ 2, 3 /))
  character(len=2), parameter :: cp(3) = (/ 'ab', 'cd', 'ef' /)
  type(pt), parameter :: pp(2) = (/ pt(1, 2.5), pt(3, 4.5) /)
  call show2(ip)
  call show1(mp)
  call showc(cp)
  call showp(pp)
  call show1(ip(2, :))
contains
  subroutine show2(a)
    integer, intent(in) :: a(:, :)
    print '(2i2, ":", 6i2)', shape(a), a
  end subroutine
  subroutine show1(a)
    integer, intent(in) :: a(:)
    print '(i2, ":", 3i2)', lbound(a), a
  end subroutine
  subroutine showc(a)
    character(len=*), intent(in) :: a(:)
    print '(i2, i2, ":", 3a3)', size(a), len(a), a
  end subroutine
  subroutine showp(a)
    type(pt), intent(in) :: a(:)
    print '(i2, ":", 2(i2, f4.1))', size(a), a
  end subroutine
end program
