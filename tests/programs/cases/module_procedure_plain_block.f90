! MODULE PROCEDURE belongs in a generic interface block: in a plain block
! it is refused, and the block's interface bodies still count.
module module_procedure_plain_block
  implicit none
  interface
     module procedure h
     subroutine ext(x)
       real, intent(in) :: x
     end subroutine
  end interface
contains
  subroutine h(i)
    integer, intent(out) :: i
    i = 1
    call ext(2.0, 3.0)
  end subroutine
end module module_procedure_plain_block
