! Association checks (-Hu) of POINTER array sections passed as actual
! arguments, to an intrinsic and to a user procedure: associated ones
! are passed, a disassociated one gives 1572 before the call.
program checks_pointer_section_actual
  implicit none
  real, pointer :: w(:) => null(), z(:)
  real, target :: t(4) = (/ 1.0, 2.0, 3.0, 4.0 /)
  z => t
  print *, sum(z(2:3))
  call twice(z(1:4:3))
  print *, t
  print *, 'start'
  print *, sum(w(1:2))
  print *, 'not reached'
contains
  subroutine twice(a)
    real, intent(inout) :: a(:)
    a = 2.0 * a
  end subroutine twice
end program checks_pointer_section_actual
