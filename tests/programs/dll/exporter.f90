! The DLL side: procedures exported by DLLEXPORT.
subroutine twice(x)
  dllexport twice
  integer :: x
  x = 2 * x
end subroutine

integer function add3(i)
  dll_export :: add3
  integer :: i
  add3 = i + 3
end function
