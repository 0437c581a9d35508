! DEFINE FILE specifications the compiler refuses: unit 0, a record
! length past 32760, a form that is no letter E, L or U, an associated
! variable that is an array, and a unit defined twice.
program define_file_errors
  implicit none
  integer :: iv, ia(2)
  define file 0(5, 1, u, iv)
  define file 11(5, 32761, u, iv)
  define file 12(5, 1, x, iv)
  define file 13(5, 1, u, ia)
  define file 14(5, 1, u, iv), 14(2, 1, e, iv)
end program define_file_errors
