! DLLEXPORT of the procedure itself (both spellings, with and without
! "::"); CHANGEENTRY of a name not yet declared.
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

subroutine plain(x)
  integer :: x
  x = x - 1
end subroutine

program p
  integer :: k, add3
  external twice, plain
  changeentry other
  k = 5
  call twice(k)
  print *, k, add3(k)
  call plain(k)
  print *, k
end program
