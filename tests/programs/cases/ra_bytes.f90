! INTEGER(1) and LOGICAL(1) arithmetic: values that need byte registers.
program ra_bytes
  implicit none
  integer(1) :: a, b, c, t
  logical(1) :: p, q
  integer :: i, count
  a = 3
  b = 5
  c = 0
  count = 0
  p = .false.
  do i = 1, 6
    t = a + b
    c = c + t
    a = b - a
    b = t
    q = mod(i, 2) == 0
    p = p .neqv. q
    if (p) count = count + 1
  end do
  print '(4I6)', a, b, c, count
  print '(2L3)', p, q
end program ra_bytes
