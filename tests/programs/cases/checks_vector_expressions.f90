! Subscript checks (-Hs) of vector subscripts that are expressions, in
! array statements: a vector in range is silent; idx*2 reaching 10 on
! a(5) gives 320 for that element and the run goes on; an INTEGER(2)
! vector expression is read by halfwords.
program checks_vector_expressions
  implicit none
  integer :: a(5), b(3), idx(3), k
  integer(2) :: h(2)
  idx = (/1, 2, 5/)
  h = (/2_2, 3_2/)
  do k = 1, 5
    a(k) = 10*k
  end do
  a(6-idx) = a(idx) + 1
  print *, a
  b = a(idx*2)
  print *, b(1:2)
  b(1:2) = a(h+1_2)
  print *, b(1:2)
  b(1:2) = a(h-2_2)
  print *, b(2)
end program checks_vector_expressions
