! Module POINTER variables initialised to NULL(): disassociated at the
! start, beside initialised variables of the same storage, then pointed
! and allocated by one unit and seen so by the others.
module pointers
  implicit none
  integer, target :: t = 5
  integer, pointer :: p => null()
  real, pointer :: a(:) => null()
  integer :: n = 7
contains
  subroutine report(label)
    character(*), intent(in) :: label
    print '(a, 2l2, i3)', label, associated(p), associated(a), n
  end subroutine
end module

subroutine grow()
  use pointers
  allocate (a(3))
  a = 1.5
  p => t
end subroutine

program module_pointer_null
  use pointers
  call report('start')
  call grow()
  call report('after')
  print '(i3, 3f5.1)', p, a
  t = 9
  print '(i3)', p
end program
