! Association checks (-Hu) of POINTER array sections in output lists:
! associated ones (a zero-size section too) print, a disassociated one
! gives 1572 before any element is read.
program checks_pointer_section_print
  implicit none
  real, pointer :: w(:) => null(), z(:)
  real, target :: t(4) = (/ 1.0, 2.0, 3.0, 4.0 /)
  z => t
  print *, z(2:3), z(4:1)
  print *, 'start'
  print *, w(1:2)
  print *, 'not reached'
end program checks_pointer_section_print
