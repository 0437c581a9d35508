! Sections whose bounds run the other way than their stride are empty:
! SIZE, SHAPE and the bounds of an assumed-shape dummy given one count 0.
program section_empty_extents
  implicit none
  real :: a(10)
  integer :: n, m, k
  n = 5
  m = 2
  k = -1
  a = 1.0
  print '(4i4)', size(a(n:m)), size(a(n:m:2)), size(a(m:n:k)), size(a(n:m:k))
  print '(3i4)', shape(a(n:m)), ubound(a(n:m)), lbound(a(n:m))
  call s(a(n:m))
  call s(a(m:n:k))
  call s(a(n:m:k))
  print '(f6.2)', sum(a(n:m))
contains
  subroutine s(b)
    real :: b(:)
    print '(3i4)', size(b), ubound(b, 1), lbound(b, 1)
  end subroutine s
end program section_empty_extents
