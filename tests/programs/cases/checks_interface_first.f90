! Argument checks (-Ha): an entry whose assumed-shape dummy needs an
! explicit interface reports a call without one (1569) before it reads
! the descriptor such a call does not pass (here the word it would read
! is an extra actual's null value); 1569 then ends the run. A
! call through an interface body is silent.
program checks_interface_first
  implicit none
  interface
    subroutine shaped(v)
      real, intent(in) :: v(:)
    end subroutine shaped
  end interface
  real :: x(3) = (/ 1.0, 2.0, 3.0 /)
  call errset(1569, 1, 0, 0, 0, 0)
  call shaped(x)
  call unchecked(x)
  print *, 'not reached'
end program checks_interface_first

subroutine shaped(v)
  real, intent(in) :: v(:)
  print *, 'shaped', size(v), v(3)
end subroutine shaped

subroutine unchecked(x)
  real :: x(3)
  call shaped(x, %val(0))
end subroutine unchecked
