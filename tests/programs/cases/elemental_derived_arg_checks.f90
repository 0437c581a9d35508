! Under -Ha, an elemental subroutine that defines its derived-type dummy is
! called with whole arrays, sections and a component array of derived
! type: each element is a definable actual, so no 0318 comes.
module particles
  implicit none
  type particle
    real :: x = 0.0
    integer :: hits = 0
  end type particle
  type cloud
    type(particle) :: p(4)
  end type cloud
contains
  elemental subroutine kick(q, dx)
    type(particle), intent(inout) :: q
    real, intent(in) :: dx
    q%x = q%x + dx
    q%hits = q%hits + 1
  end subroutine kick
  elemental subroutine reset(q)
    type(particle), intent(out) :: q
    q%x = -1.0
  end subroutine reset
  elemental real function where_is(q)
    type(particle), intent(in) :: q
    where_is = q%x
  end function where_is
end module particles

program main
  use particles
  implicit none
  type(particle) :: ps(5)
  type(cloud) :: c
  real :: steps(5) = (/ 1.0, 2.0, 3.0, 4.0, 5.0 /)
  call kick(ps, steps)
  call kick(ps(2:4), 0.5)
  call kick(ps(5:1:-2), steps(1:3))
  call kick(c%p, 10.0)
  call reset(c%p(3:4))
  print '(5F6.1)', where_is(ps)
  print '(5I3)', ps%hits
  print '(4F6.1,4I3)', where_is(c%p), c%p%hits
end program main
