! Association checks (-Hu) of a POINTER component's section passed to an
! intrinsic: an associated one is read, a disassociated one gives 1572
! before its elements are read.
program checks_pointer_part_section
  implicit none
  type holder
    real, pointer :: p(:) => null()
  end type holder
  type(holder) :: h, g
  real, target :: t(4) = (/ 1.0, 2.0, 3.0, 4.0 /)
  h%p => t
  print *, maxval(h%p(1:3))
  print *, 'start'
  print *, maxval(g%p(1:2))
  print *, 'not reached'
end program checks_pointer_part_section
