! -Ha compares the size of an explicit-shape or adjustable dummy with that
! of an array section actual: contiguous, strided, CHARACTER, vector-
! subscripted, of an assumed-shape dummy and of no elements. A dummy larger
! than the section is reported; one that fits or is smaller draws nothing.
subroutine four(x)
  real :: x(4)
  print '(a,f6.1)', 'four', x(1)
end subroutine four
subroutine two(x)
  real :: x(2)
  print '(a,f6.1)', 'two', x(2)
end subroutine two
subroutine empty(x)
  real :: x(2)
  print '(a,i2)', 'empty', size(x)
end subroutine empty
subroutine adj(x, n)
  integer :: n
  real :: x(n)
  print '(a,i3,f6.1)', 'adj', n, x(1)
end subroutine adj
subroutine words(s)
  character(len=3) :: s(3)
  print '(a,1x,a)', 'words', s(1)
end subroutine words
module section_passers
contains
  subroutine pass_shape(y)
    real :: y(:)
    call four(y(2:))
    call two(y(2:))
  end subroutine pass_shape
end module section_passers
program checks_section_actual_sizes
  use section_passers
  real :: a(3, 2), b(8)
  character(len=3) :: c(5)
  integer :: iv(3), i
  a = reshape((/ 1., 2., 3., 4., 5., 6. /), (/ 3, 2 /))
  b = (/ (real(i), i = 1, 8) /)
  c = (/ 'abc', 'def', 'ghi', 'jkl', 'mno' /)
  iv = (/ 8, 1, 4 /)
  call four(a(:, 2))
  call two(a(:, 2))
  call four(b(1:8:2))
  call four(b(1:8:3))
  call adj(b(2:7), 6)
  call adj(b(2:7), 7)
  call words(c(2:4))
  call words(c(1:5:3))
  call words(c(2:4)(1:3))
  call two(b(iv))
  call four(b(iv))
  call two(a(2, :))
  call four(a(2:3, :))
  call four(a(2, :))
  call pass_shape(b(1:5))
  call pass_shape(b(1:8:2))
  call empty(b(3:2))
end program checks_section_actual_sizes
