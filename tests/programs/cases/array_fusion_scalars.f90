! Scalar statements between array statements of one shape: the ones that
! may run in every iteration of one loop join it, the others keep the
! statements apart.
program array_fusion_scalars
  implicit none
  real :: a(8), b(8), c(8), x, y, s
  integer :: i, n
  call reset
  b = 1.0
  x = 3.0
  c = b + x
  print '(8f6.1,f6.1)', c, x
  ! reads what the first statement wrote
  call reset
  b = 2.0
  x = b(3) + 1.0
  c = b + x
  print '(8f6.1,f6.1)', c, x
  ! writes what the next statement reads
  call reset
  c = a + 1.0
  b(4) = 10.0
  a = b + c
  print '(8f6.1)', a
  ! reads a variable a later scalar statement writes
  call reset
  x = 1.0
  b = a
  y = x
  x = 5.0
  c = b + y
  print '(8f6.1,2f6.1)', c, x, y
  ! a reduction of what the first statement wrote
  call reset
  b = a * 2.0
  s = sum(b)
  c = b + s
  print '(8f6.1)', c
  ! an element of the second statement's result read after it
  call reset
  b = a - 1.0
  y = 2.0
  c = b * y
  x = c(8)
  print '(8f6.1,f6.1)', c, x
  ! no iteration: the scalar statement still runs once
  n = 0
  x = 0.0
  call zero(n, x)
  print '(f6.1)', x
  ! a chain of three with two scalar statements
  call reset
  b = a + 1.0
  x = 2.0
  y = 4.0
  c = b * x
  s = 0.5
  a = c + y + s
  print '(8f6.1,3f6.1)', a, x, y, s
contains
  subroutine reset
    do i = 1, 8
      a(i) = i
    end do
    b = 0.0
    c = 0.0
  end subroutine
end program

subroutine zero(n, x)
  integer n
  real x, p(10), q(10)
  p = 1.0
  q = 2.0
  p(1:n) = q(1:n)
  x = 7.0
  q(1:n) = p(1:n) + x
  print '(10f5.1)', p, q
end subroutine
