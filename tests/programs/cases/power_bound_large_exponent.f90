! Adjustable bounds that raise a dummy to a large constant power, n**17 and
! n**100000, are computed at entry (by repeated squaring).
program power_bounds
  integer :: a(4)
  a = (/ 1, 2, 3, 4 /)
  call big(a, 2)
  call huge_power(a, 1)
  call huge_power(a, -1)
end program

subroutine big(e, n)
  integer n
  integer e(n**17 - 131068)
  print '(a, i0, a, i0)', ' ubound ', ubound(e, 1), ' sum ', sum(e)
end subroutine

subroutine huge_power(e, n)
  integer n
  integer e(n**100000 + 3, *)
  print '(a, i0, a, i0)', ' rows ', ubound(e, 1), ' last ', e(4, 1)
end subroutine
