! The user of mu_cells writes and reads the maps its procedures read and write.
program mu_cells_main
  use mu_cells
  implicit none
  record /cell/ v, grid(2)
  integer m
  call fill(v, 3)
  print '(a, 2i10, f6.2)', v.tag, v.i, v.j, v.last
  print '(4i7)', v.h
  print '(2i7, 4i4)', v.p.a, v.p.b, v.s.x
  v.p.b = 4
  v.s.x(4) = 9
  call show(v)
  call set_chars(v)
  print '(5i4, i4, l2, i7)', (ichar(v.c(m:m)), m = 1, 5), v.k, v.f, v.e
  print '(4i7)', v.h
  v.f = .false.
  v.tag = 'main'
  call show(v)
  grid(2) = v
  grid(1).h = (/ 1, 2, 3, 4 /)
  grid(1).tag = 'grid'
  grid(1).last = 8.0
  call show(grid(1))
  call fill(grid(2), 1)
  print '(2i7, 4i4)', grid(2).p.a, grid(2).p.b, grid(2).s.x
end program
