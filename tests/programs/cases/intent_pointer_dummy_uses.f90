! A dummy declared with INTENT and POINTER, in one statement or in two, gets
! one message; it stays a pointer, so its ALLOCATE, pointer assignment and
! ASSOCIATED give none.
subroutine s(x, y)
  real, intent(in), pointer :: x
  real, pointer, intent(out) :: y(:)
  real, target :: t(3)
  allocate(x)
  y => t
  print *, associated(x), size(y)
  nullify(x)
end subroutine

subroutine pointer_then_intent(x)
  real, pointer :: x
  intent(in) :: x
  allocate(x)
end subroutine

subroutine intent_then_pointer(x)
  real, intent(inout) :: x
  pointer :: x
  allocate(x)
end subroutine
