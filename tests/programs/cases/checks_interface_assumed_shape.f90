! Argument checks (-Ha): a call without an explicit interface of a
! procedure with an assumed-shape dummy gives 1569 at its entry, and the
! program ends there, as the procedure would read the descriptor its
! caller did not pass.
subroutine shaped(x)
  real :: x(:)
  print *, 'not reached', size(x), x(1)
end subroutine shaped

program checks_interface_assumed_shape
  real :: a(3) = 1.0
  print *, 'start'
  call shaped(a)
  print *, 'not reached'
end program checks_interface_assumed_shape
