! A derived-type or STRUCTURE definition named as an EXTERNAL procedure or
! a subroutine the unit calls is refused.
subroutine a
  external g
  type g
    integer :: i
  end type
end subroutine
subroutine b
  external h
  structure /h/
    integer i
  end structure
end subroutine
subroutine c
  call q
  type q
    integer :: i
  end type
end subroutine
