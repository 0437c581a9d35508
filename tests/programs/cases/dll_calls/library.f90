! The DLL: procedures exported by DLLEXPORT that take arrays, character
! arguments and a unit the program opened.
subroutine scale(a, n, f)
  dllexport scale
  integer :: n, i
  real :: a(n), f
  do i = 1, n
    a(i) = a(i) * f
  end do
end subroutine

integer function total(k, n)
  dllexport total
  integer :: n, k(n)
  total = sum(k)
end function

subroutine shout(s)
  dllexport shout
  character(len=*) :: s
  integer :: i
  do i = 1, len(s)
    if (s(i:i) >= 'a' .and. s(i:i) <= 'z') s(i:i) = achar(iachar(s(i:i)) - 32)
  end do
  print '(a,i0,2a)', 'dll: length ', len(s), ' ', s
end subroutine

subroutine report(u, k)
  dllexport report
  integer :: u, k
  write (u, '(a,i0)') 'line from the dll ', k
end subroutine
