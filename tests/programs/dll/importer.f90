! The calling side: the DLL's procedures imported by DLLIMPORT, called as a
! subroutine and a function; a procedure of its own is called directly.
subroutine user(k)
  dllimport twice, add3
  integer :: k, add3
  call twice(k)
  k = add3(k)
  call own(k)
end subroutine

subroutine own(k)
  integer :: k
  k = k - 1
end subroutine
