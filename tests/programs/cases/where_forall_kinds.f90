! WHERE masks of LOGICAL(1), CHARACTER targets, rank 2; FORALL with a
! negative stride and an INTEGER(8) index.
program p
  integer a(5), b(5), i
  logical(1) l(5)
  character(3) c(5), d(5)
  integer(8) k
  real x(4,3)
  do i = 1, 5
    a(i) = i
    l(i) = mod(i, 2) == 0
    c(i) = 'abc'
  end do
  b = 0
  where (l) b = a
  print '(5i3)', b
  d = 'zzz'
  where (a > 3) d = c
  print '(5a4)', d
  forall (i = 5:1:-2) a(i) = a(i) * 10
  print '(5i4)', a
  forall (k = 1_8:3_8) b(k) = int(k) + 100
  print '(5i4)', b
  x = 1.0
  where (x > 0.0) x = x + 1
  forall (i = 1:4) x(i, 2) = x(i, 1) * i
  print '(12f5.1)', x
  where (a > 100)
    b = -1
  end where
  print '(5i4)', b
end
