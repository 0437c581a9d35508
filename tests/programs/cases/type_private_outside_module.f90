! PRIVATE in a type definition belongs to a module's specification part:
! not a main program's, nor a module procedure's.
module type_private_outside_m
  type kept
    private
    integer :: z
  end type
contains
  subroutine local_type()
    type inner
      private
      integer :: z
    end type
  end subroutine
end module

program type_private_outside_module
  type w
    private
    integer :: z
  end type
  type(w) :: b
  b%z = 2
  print *, b%z
end program
