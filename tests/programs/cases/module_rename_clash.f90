! A local name one USE gives two entities of a module (two renames, or a
! rename beside the module's own entity of that name) cannot be
! referenced: in the unit of the USE, and in the users of a module that
! holds such a name; the names beside it stay usable. A generic name and
! a procedure that is none of its specifics are two entities.
module clash_src
  implicit none
  integer :: n = 1, m = 2, k = 3
  interface gen
    module procedure one
  end interface
contains
  integer function one(i)
    integer, intent(in) :: i
    one = i
  end function
  integer function other(i)
    integer, intent(in) :: i
    other = -i
  end function
  subroutine hello()
  end subroutine
end module

module clash_pass
  use clash_src, only: both => n, both => m, k
  implicit none
end module

program module_rename_clash
  use clash_src, only: v => n, v => m
  implicit none
  print *, v
end program

subroutine beside_own()
  use clash_src, k => n
  implicit none
  print *, m, k
end subroutine

subroutine through_module()
  use clash_pass
  implicit none
  print *, k
  both = 5
end subroutine

subroutine procedure_and_variable()
  use clash_src, only: hello, hello => k
  implicit none
  call hello()
end subroutine

subroutine generic_and_procedure()
  use clash_src, only: g => gen, g => other, g1 => gen, g1 => one
  implicit none
  print *, g1(1)
  print *, g(2)
end subroutine
