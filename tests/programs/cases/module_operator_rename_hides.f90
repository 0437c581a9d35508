module module_operator_rename_hides_m
  interface operator(.dot.)
    module procedure dotp
  end interface
contains
  integer function dotp(a, b)
    integer, intent(in) :: a, b
    dotp = a*b
  end function
end module
program module_operator_rename_hides
  use module_operator_rename_hides_m, operator(.inner.) => operator(.dot.)
  print *, 2 .inner. 3
  print *, 2 .dot. 3
end program
