! A derived-type definition named as its program unit or an internal
! procedure is refused; a STRUCTURE named as its subroutine is taken.
module tm
  type tm
    integer :: i
  end type
end module
subroutine ts
  structure /ts/
    integer i
  end structure
end subroutine
program tp
  type tp
    integer :: i
  end type
  call q
contains
  subroutine q
    type q
      integer :: i
    end type
  end subroutine
end program
