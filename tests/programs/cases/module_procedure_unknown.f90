! A MODULE PROCEDURE name that names no module procedure.
module module_procedure_unknown
  interface g
    module procedure nosuch, h
  end interface
contains
  subroutine h(i)
    integer i
    i = 1
  end subroutine
end module module_procedure_unknown
