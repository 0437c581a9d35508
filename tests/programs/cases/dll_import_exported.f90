! A name imported by DLLIMPORT cannot be exported as well (1759), nor can a
! local variable be exported (1723).
subroutine caller(x)
  integer :: x
  real :: y
  dllimport helper
  dllexport helper
  dllexport y
  y = 1.0
  call helper(x)
end subroutine
