! SIZE, SHAPE, LBOUND and UBOUND of array-valued function references: user
! functions of constant or run-time bounds, POINTER and ALLOCATABLE
! results, and array intrinsics whose result shape is known only at run
! time (PACK) or from their arguments, and array expressions.
program size_of_array_results
  implicit none
  integer :: a(8) = (/ 10, 50, 20, 60, 70, 30, 45, 5 /)
  integer :: m(2, 3), i, k
  real, pointer :: p(:)
  m = reshape((/ (i, i = 1, 6) /), (/ 2, 3 /))
  print '(3i4)', size(pack(a, a > 40)), size(pack(a, a > 100)), size(pack(a, a > 0))
  k = 25
  print '(i4)', size(pack(a, a > k) + 1)
  print '(3i4)', size(a + 1), size(a(2:5) * k), ubound(real(a) * 2, 1)
  print '(3i4)', size(fixed()), size(fixed(), 1), ubound(fixed(), 1)
  print '(3i4)', shape(transpose(m)), size(matmul(m, transpose(m)))
  print '(2i4)', size(spread(a(1:3), 1, 4), 2), size(spread(a(1:3), 1, 4))
  print '(2i4)', lbound(cshift(a, 2)), ubound(eoshift(m, 1, dim=2), 2)
  print '(2i4)', size(grown(a)), size(grown(a(2:3)))
  print '(2i4)', shape(grown(a(1:0)))
  p => tail(4)
  print '(2i4)', size(tail(3)), size(p)
  print '(3i4)', size(kept(5)), ubound(kept(2)), lbound(kept(7))
  deallocate (p)
contains
  function fixed() result(r)
    integer :: r(3)
    r = 1
  end function
  function grown(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(size(v) + 2)
    r = 0
  end function
  function tail(n) result(r)
    integer, intent(in) :: n
    real, pointer :: r(:)
    allocate (r(n))
    r = 1.0
  end function
  function kept(n) result(r)
    integer, intent(in) :: n
    integer, allocatable :: r(:)
    allocate (r(n))
    r = n
  end function
end program
