! A FORALL and an array assignment whose right side is a POINTER to the reversed target
program t
  real, target :: a(5) = (/1,2,3,4,5/), b(5) = (/1,2,3,4,5/)
  real, pointer :: p(:), q(:)
  integer :: i
  p => a(5:1:-1)
  a = p
  print '(5f4.0)', a
  q => b(5:1:-1)
  forall (i = 1:5) b(i) = q(i)
  print '(5f4.0)', b
end
