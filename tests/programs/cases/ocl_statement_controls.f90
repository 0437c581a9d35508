! Optimization-control lines before statements other than DO loops: an
! array assignment's line steers the loops made of it (NOEVAL keeps their
! divisions, in a unit that allows the reciprocal rewrite elsewhere); a
! specifier not allowed where the line stands is 1202 and ignored (UNROLL
! before a scalar assignment, IF before a DO loop), while IF before a
! logical IF is accepted. Each steered statement is followed by one that
! reads its result, so that its loops stay its own. The results stay as
! they are.
program ocl_statement_controls
  implicit none
  integer :: i, j
  real :: b(6), a(6), h(6), m(2, 6), r(2, 6), d, e, x
  d = 4.0
  do i = 1, 6
    b(i) = real(i)
  end do
!ocl noeval
  a = b / d
  e = a(4) * 4.0
  h = b / e
!ocl noeval
  m = spread(b, 1, 2) / d
  e = m(2, 4) * 4.0
  r = spread(b, 1, 2) / e
!ocl unroll(4)
  x = b(2) / d
!ocl if(40)
  if (x > 0.4) x = x + 1.0
!ocl if(40)
  do j = 1, 2
    x = x + b(j)
  end do
  print '(6f6.3)', a
  print '(6f6.3)', h
  print '(6f6.3)', m(2, :)
  print '(6f6.3)', r(1, :)
  print '(f6.3)', x
end program
