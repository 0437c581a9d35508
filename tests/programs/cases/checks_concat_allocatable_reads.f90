! Under -Hux an ALLOCATABLE array read after a concatenation in the same
! array expression: its allocation check runs before the expression's
! loop, the concatenation stays in it.
program checks_concat_allocatable_reads
  implicit none
  character(len=2), allocatable :: w(:), u(:)
  character(len=2) :: v(3)
  logical, allocatable :: l(:)
  allocate (w(3), u(3), l(3))
  w = (/ 'a ', 'b ', 'a ' /)
  u = (/ 'a ', 'a ', 'c ' /)
  v = 'a '
  print *, (w // 'z' == 'a z') .and. (w == 'a')
  print *, (w // 'z' == 'a z') .and. (u == 'a') .and. (v == 'a')
  l = (u // w /= 'a a ') .or. (w == u)
  print *, l, count(v // u // 'q' == 'a a q' .and. w == 'a')
end program checks_concat_allocatable_reads
