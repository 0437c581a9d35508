! Elementary functions of REAL(8) and REAL(4) under -zsse2=intellib: calls
! of the vendor's SSE2 entries, the argument and the result in XMM0 (ATAN2,
! of two arguments, stays the run time's call).
program vendor_library_calls
  implicit none
  real(8) :: x, y
  real :: s
  call values(x, s)
  y = sin(x) * 2 + cos(x)
  print '(f20.15)', y
  print '(3f20.15)', exp(x), log(x), atan(x)
  print '(3f20.15)', sin(y), cos(x + 1), tan(x)
  print '(f20.15)', atan2(y, x + 1)
  print '(3f12.7)', sin(s), cos(s), exp(s)
  print '(3f12.7)', sin(s * 2), cos(s + 1), log10(s)
contains
  subroutine values(a, b)
    real(8), intent(out) :: a
    real, intent(out) :: b
    a = 0.5d0
    b = 0.25
  end subroutine values
end program vendor_library_calls
