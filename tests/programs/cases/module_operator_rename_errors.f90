module module_operator_rename_errors_m
  interface operator(.dot.)
    module procedure dotp
  end interface
contains
  integer function dotp(a, b)
    integer, intent(in) :: a, b
    dotp = a*b
  end function
end module
program module_operator_rename_errors
  use module_operator_rename_errors_m, only: operator(+) => operator(.dot.)
  use module_operator_rename_errors_m, only: operator(.x.) => operator(+)
  use module_operator_rename_errors_m, only: operator(.y.) => operator(.nothere.)
  use module_operator_rename_errors_m, only: operator(.z.) =>
  use module_operator_rename_errors_m, operator(.inner.) => operator(.dot.)
  print *, 2 .inner. 3
  print *, 2 .dot. 3
end program
