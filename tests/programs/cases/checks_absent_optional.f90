! Presence checks (-Hu): an absent optional dummy may be asked about and
! passed on, but not read: 1575, serious, ends the run.
program checks_absent_optional
  implicit none
  call show(2.0)
  call show()
  print *, 'not reached'
contains
  subroutine show(x)
    real, optional :: x
    if (present(x)) print *, 'present', x
    call pass(x)
    print *, x + 1.0
  end subroutine show
  subroutine pass(y)
    real, optional :: y
    print *, 'passed', present(y)
  end subroutine pass
end program checks_absent_optional
