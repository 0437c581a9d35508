! WORKSHARE statements keep array-assignment semantics: overlapping
! sections, a FORALL reading what an earlier statement wrote, MATMUL of
! the variable assigned, WHERE/ELSEWHERE chains, scalars from reductions,
! CRITICAL and ATOMIC each run once.
program omp_workshare_dependences
  implicit none
  integer, parameter :: n = 8
  integer :: a(n), b(n), i, cnt, m(3,3), mt(3,3)
  real :: x(n), y(n), s
  a = (/(i, i=1,n)/); b = 0; cnt = 0
  m = reshape((/(i, i=1,9)/), (/3,3/))
  x = 1.0; y = 0.0
!$omp parallel shared(a,b,cnt,m,mt,x,y,s)
!$omp workshare
  a(2:n) = a(1:n-1) + a(2:n)
  forall (i=2:n) b(i) = a(i-1)
  b(1) = maxval(a)
  mt = transpose(m)
  m = matmul(m, mt)
  where (a > 10)
    x = sqrt(real(a))
    y = x + 1
  elsewhere (a > 5)
    x = -1
  elsewhere
    y = 2
  end where
  s = sum(x) + sum(y)
  a = cshift(a, 1)
  cnt = count(b > 10)
!$omp critical
  cnt = cnt + 100
!$omp end critical
!$omp atomic
  cnt = cnt + 1000
!$omp end workshare nowait
!$omp end parallel
  print '(8i5)', a
  print '(8i5)', b
  print '(9i5)', m
  print '(8f8.3)', x
  print '(8f8.3)', y
  print '(f10.4,i6)', s, cnt
end program
