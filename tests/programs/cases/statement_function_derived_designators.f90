! Statement functions with derived-type dummies whose actuals are elements,
! components and elements of named constants, in output lists and in
! assignments.
program statement_function_designators
  type pt
    integer :: i, j
  end type
  type box
    type(pt) :: c
    type(pt) :: d(2)
  end type
  type(pt), parameter :: pa(2) = (/ pt(1, 2), pt(7, 8) /)
  type(pt) :: b(3), w
  type(box) :: x
  integer :: k, s, n
  s(w) = w%i * 10 + w%j
  b = (/ pt(1, 1), pt(2, 3), pt(4, 5) /)
  x%c = pt(3, 4)
  x%d = (/ pt(5, 6), pt(7, 9) /)
  k = 2
  print '(I4)', s(b(2))
  print '(2I4)', s(b(k)), s(b(k + 1))
  print '(2I4)', s(pa(k)), s(pa(1))
  print '(I4)', s(x%c)
  print '(I4)', s(x%d(k))
  print '(3I4)', (s(b(n)), n = 1, 3)
  n = s(x%d(1)) + s(pa(2))
  print '(I4)', n
  print '(A)', 'end'
end program
