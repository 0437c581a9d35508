program access_before_operator
  use ops
  implicit none
  type(pair) :: p, q
  p = 3
  q = pair(2, 5)
  p = p .plus. q
  write (*, '(2i4)') p
  p = p + q
  write (*, '(2i4)') p
end program access_before_operator
