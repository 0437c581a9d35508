program shapes_main
  use shapes_extra
  use shapes_base, only: perimeter, pi
  implicit none
  integer :: i
  real :: tot
  character(len=20) :: fmtd
  external fmtd
  common /stats/ tot
  call register(make_rect(2.0, 3.0))
  call register(make_circ(1.5))
  call register(make_rect(4.0, 1.0))
  call register(make_circ(0.5))
  print '(4f9.3)', (size_of(registry(i)), i = 1, nreg)
  print '(a,f9.3)', 'total', size_of(registry, nreg)
  print '(a,i2)', 'largest', largest()
  print '(4f9.3)', (perimeter(registry(i)), i = 1, nreg)
  call tally(size_of(registry(1:nreg)), nreg)
  print '(a,f9.3)', 'tally', tot
  print '(a)', fmtd(pi)
end program
