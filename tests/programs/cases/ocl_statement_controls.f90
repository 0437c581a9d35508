! Optimization-control lines before statements other than DO loops: an
! array assignment's or a FORALL's line steers the loops made of it
! (NOEVAL keeps their divisions, in a unit that allows the reciprocal
! rewrite elsewhere); a specifier not allowed where the line stands is
! 1202 and ignored (UNROLL before a scalar assignment, IF before a DO
! loop), while IF before a logical IF is accepted. Each steered statement
! is followed by one that reads its result, so that its loops stay its
! own. The results stay as they are.
program ocl_statement_controls
  implicit none
  integer :: i, j
  real :: b(6), a(6), h(6), m(2, 6), r(2, 6), f(6), g(6), p(2, 6), d, e, x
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
!ocl noeval
  forall (i = 1:6) f(i) = b(i) / d
  e = f(4) * 4.0
  forall (i = 1:6) g(i) = b(i) / e
!ocl noeval
  forall (i = 1:2, j = 1:6)
    p(i, j) = b(j) / d
  end forall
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
  print '(6f6.3)', f
  print '(6f6.3)', g
  print '(6f6.3)', p(2, :)
  print '(f6.3)', x
end program
