! An assumed-size INTENT(OUT) dummy of a type with default initialization
! (at any depth) or an ALLOCATABLE component is refused, not a crash of
! the compiler; INTENT(INOUT), explicit and assumed shape are accepted.
module refused_out_types
  type init
    integer :: a = 1
  end type
  type nested
    type(init) :: x(2)
  end type
  type owner
    integer, allocatable :: w(:)
  end type
contains
  subroutine a(v)
    type(init), intent(out) :: v(*)
  end subroutine
  subroutine b(v)
    type(nested), intent(out) :: v(3, *)
  end subroutine
  subroutine c(v)
    type(owner), intent(out) :: v(*)
  end subroutine
  subroutine d(v, w, x)
    type(nested), intent(inout) :: v(*)
    type(owner), intent(out) :: w(2)
    type(init), intent(out) :: x(:)
  end subroutine
end module
program intent_out_assumed_size_refused
  use refused_out_types
end program
