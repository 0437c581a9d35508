! Presence checks (-Hu) of output items: a whole assumed-shape OPTIONAL
! dummy is printed while present; absent, it is reported (1575, serious,
! ends the run), not printed as an empty list.
program checks_absent_output_whole
  implicit none
  real :: r(2) = (/ 1.5, 2.5 /)
  call show(r)
  call show()
  print *, 'not reached'
contains
  subroutine show(x)
    real, optional :: x(:)
    print *, 'items', x
  end subroutine show
end program checks_absent_output_whole
