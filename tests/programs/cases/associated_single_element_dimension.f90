! ASSOCIATED with a target whose dimension of one element has another
! stride than the pointer's (a section of a section of steps).
program associated_one_element_dims
  implicit none
  real, target :: m(5,5), v(9)
  real, pointer :: p(:,:), q(:,:), e(:), f(:)
  m = 0
  p => m(1:5:2, 5:1:-2)
  q => p(:, 2:2)
  q = 7
  print '(5f3.0)', m
  print *, associated(q, m(1:5:2, 3:3)), associated(q, p(:, 2:2)), associated(q, m(1:5:2, 3:4))
  q => p(2:2, 3:1:-2)
  print *, associated(q, m(3:3, 1:5:4)), associated(q, m(3:3, 1:5:2))
  f => v(3:8:4)
  e => f(1:1)
  print *, associated(e, v(3:3)), associated(e, f(1:1)), associated(e, v(3:4))
end program
