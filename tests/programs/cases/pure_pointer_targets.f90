! A PURE procedure's pointer assignment takes as its target neither a
! variable of a module, a host or a COMMON block, nor a dummy of a PURE
! function, nor an INTENT(IN) dummy of a PURE subroutine; its own
! variables and other dummies are taken.
module pure_targets
  implicit none
  type holder
    integer, pointer :: p
  end type
  integer, target :: shared
  integer, pointer :: shared_pointer
contains
  pure subroutine refused(x, h)
    integer, intent(in), target :: x
    type(holder), intent(inout) :: h
    integer, pointer :: q
    q => shared
    q => shared_pointer
    q => x
    h%p => q
  end subroutine
  pure integer function from_dummy(h)
    type(holder), intent(in) :: h
    integer, pointer :: q
    q => h%p
    from_dummy = 0
  end function
  pure subroutine taken(x, h)
    integer, intent(inout), target :: x
    type(holder), intent(inout) :: h
    integer, target :: own
    integer, pointer :: q
    q => x
    h%p => own
    q => h%p
    q => null()
  end subroutine
  subroutine host()
    integer, target :: outer
    outer = 1
    call inner()
  contains
    pure subroutine inner()
      integer, pointer :: q
      q => outer
    end subroutine
  end subroutine
end module
