! A derived type or a generic interface named like the function's result
! is 1782 (before, the result was turned into the type's or generic's name
! and the back end stopped with an internal error).
function spread_r() result(cell)
  type cell
    integer :: c
  end type
end function

function bare()
  type bare
    integer :: c
  end type
end function

module result_generics
contains
  subroutine one(i)
    integer :: i
    print *, i
  end subroutine
  function pick() result(choose)
    interface choose
      module procedure one
    end interface
  end function
end module
