! CHARACTER targets with vector subscripts assigned array constructors of
! run-time values: items reading the target, other variables, an implied
! DO, a constructor in a concatenation and as ADJUSTR's argument, a
! substring target, and elements of an assumed length.
subroutine swap_in(c, x)
  character(len=*) :: c(4), x
  integer :: v(2) = (/ 3, 1 /)
  c(v) = (/ c(1), x /)
  print '(4a)', c
  c(v(2:1:-1)) = (/ (c(v(k)), k = 1, 2) /)
  print '(4a)', c
end subroutine swap_in

program vector_constructor_targets
  character(len=3) :: s(4), m(2)
  character(len=3), allocatable :: al(:)
  integer :: idx(2), jdx(2), k
  s = (/ 'aa1', 'bb2', 'cc3', 'dd4' /)
  m = (/ 'xyz', 'pqr' /)
  allocate(al(4))
  al = s
  idx = (/ 1, 2 /)
  jdx = (/ 2, 1 /)
  s(idx) = (/ 'ab1', s(4) /)
  print '(4a)', s
  s(jdx) = (/ 'q1 ', m(2) /)
  print '(4a)', s
  al(idx) = (/ al(2), al(1) /)
  print '(4a)', al
  s(idx) = (/ (s(jdx(k)), k = 1, 2) /)
  print '(4a)', s
  s(idx) = (/ s(3), s(1) /) // ''
  print '(4a)', s
  s(jdx) = adjustr((/ 'a  ', s(4) /))
  print '(4a)', s
  s(idx)(1:2) = (/ s(2)(2:3), 'zz' /)
  print '(4a)', s
  call swap_in(s, 'kk!')
end program vector_constructor_targets
