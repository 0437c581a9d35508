! Argument checks (-Ha) of calls through dummy procedures: the call is
! described with the dummy's name, so the entry of a procedure of that
! name compares it (315 here, and the run goes on); an entry of another
! name does not.
program checks_dummy_procedures
  implicit none
  external s, t
  call apply(s)
  call other(t)
end program checks_dummy_procedures

subroutine apply(s)
  implicit none
  external s
  call s(1.0)
end subroutine apply

subroutine other(f)
  implicit none
  external f
  call f(2.0)
end subroutine other

subroutine s(i)
  implicit none
  integer :: i
  print *, 'in s'
end subroutine s

subroutine t(i)
  implicit none
  integer :: i
  print *, 'in t'
end subroutine t
