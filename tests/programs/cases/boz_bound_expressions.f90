! Typeless (BOZ) constants in the bound expressions of adjustable arrays
! stand for the INTEGER of their bits, as they do elsewhere in expressions
! (an extension; the standard takes them in DATA only).
subroutine span(x, n)
  integer :: n
  real :: x(n+1:2*n+Z'FF', 2)
  print '(a, 3i5)', 'hex ', lbound(x, 1), ubound(x, 1), size(x)
end subroutine span
subroutine bits(x, n)
  integer :: n
  real :: x(B'101' * n, O'17' - n)
  print '(a, 3i5)', 'bin ', size(x, 1), size(x, 2), size(x)
end subroutine bits
subroutine ones(x, n)
  integer :: n
  real :: x(n:2*n+Z'FFFFFFFF')
  print '(a, 3i5)', 'ones', lbound(x, 1), ubound(x, 1), size(x)
end subroutine ones
program boz_bound_expressions
  real :: a(1000)
  a = 0
  call span(a, 3)
  call bits(a, 4)
  call ones(a, 5)
end program
