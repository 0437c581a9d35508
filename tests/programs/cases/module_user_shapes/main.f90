! The main program: renamed USE, ONLY, generics and operators of both modules.
program module_user_shapes
  use vec_base, only: point => vec3, operator(+), operator(*), assignment(=), &
                      length => norm, vec_count, operator(.dot.)
  use shapes, centre => centroid, only_fib => fib
  implicit none
  type(point) :: p(4), q, r
  real(8) :: a(3), w(5)
  type(stats_t) :: st
  integer :: i

  p(1) = point(0d0, 0d0, 0d0)
  p(2) = point(3d0, 0d0, 0d0)
  p(3) = point(3d0, 4d0, 0d0)
  a = (/ 0d0, 4d0, 12d0 /)
  p(4) = a
  q = centre(p)
  write (*, '(a,3f8.3)') 'centroid:', q%x, q%y, q%z
  write (*, '(a,f8.3)') 'centroid real:', centre((/ 1d0, 2d0, 6d0 /))
  write (*, '(a,f10.4)') 'path:', path_length(p)
  write (*, '(a,4f8.3)') 'lengths:', length(p)
  r = p(2) .cross. p(3)
  write (*, '(a,3f8.2)') 'cross:', r%x, r%y, r%z
  write (*, '(a,f8.2)') 'dot:', p(3) .dot. p(4)
  write (*, '(a,2l2)') 'equal:', r == point(0d0, 0d0, 12d0), r == p(1)
  a = r
  write (*, '(a,3f6.1,i3)') 'to array:', a, vec_count()
  p = p + p * 0.5d0
  write (*, '(a,4f8.3)') 'scaled x:', p%x
  write (*, '(a)') describe(7), describe(2.5d0), describe(q)
  write (*, '(a,10i4)') 'fib:', (only_fib(i), i = 1, 10)
  write (*, '(a,3i5)') 'ackermann:', ackermann(1, 2), ackermann(2, 3), ackermann(3, 3)
  w = (/ 1d0, 5d0, 2d0, 8d0, 3d0 /)
  do i = 1, size(w)
    call tick(st, w(i))
  end do
  do i = size(w), 1, -1
    call tick(st, w(i) * 2)
  end do
  write (*, '(a,i3,f8.2)') 'stats:', st%n, st%total
end program module_user_shapes
