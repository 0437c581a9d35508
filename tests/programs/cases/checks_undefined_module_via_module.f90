! Under -Hu a module's variables that a unit reaches only through another
! module are filled at the first entry, as for a direct user: a procedure
! of the other module does not fill them again after they are defined.
module undef_via_store
  implicit none
  integer, private :: hidden(3)
  integer, save :: v5(5)
contains
  subroutine fill()
    v5 = (/ 1, 2, 3, 4, 5 /)
    hidden = 7
  end subroutine fill
  integer function peek()
    peek = hidden(2)
  end function peek
end module undef_via_store
module undef_via_work
  use undef_via_store, only: v5, fill
  implicit none
contains
  integer function wsum(v)
    integer, intent(in) :: v(:)
    wsum = sum(v)
  end function wsum
end module undef_via_work
program undef_via_module
  use undef_via_work
  implicit none
  call fill()
  print '(i8)', wsum(v5(2:5))
  print '(i8)', wsum(v5(1:5:2))
  call more()
end program undef_via_module
subroutine more()
  use undef_via_store
  print '(2i4)', peek(), v5(5)
end subroutine more
