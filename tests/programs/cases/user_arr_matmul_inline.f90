! MATMUL of whole arrays, sections and components of constant and run-time
! sizes; REAL(4), REAL(8) and INTEGER; compared with loops.
program ua_matmul_inline
  implicit none
  type mats
    real(8) :: p(4,4)
    integer :: q(3,3)
  end type mats
  real(8) :: a(6,5), b(5,4), c(6,4), d(6,4)
  real :: x(3,3), y(3,3), z(3,3)
  integer :: ia(4,4), ib(4,4), ic(4,4), i, j, k, n
  type(mats) :: tm
  real(8), allocatable :: e(:,:), f(:,:), g(:,:)

  do j = 1, 5
    do i = 1, 6
      a(i,j) = real(i*10 + j, 8) / 16.0d0
    end do
  end do
  do j = 1, 4
    do i = 1, 5
      b(i,j) = real(i - j, 8) * 0.5d0
    end do
  end do
  c = matmul(a, b)
  d = 0.0d0
  do j = 1, 4
    do k = 1, 5
      do i = 1, 6
        d(i,j) = d(i,j) + a(i,k) * b(k,j)
      end do
    end do
  end do
  print '(a,l2)', 'real(8) whole ', maxval(abs(c - d)) < 1.0d-12
  print '(4f12.5)', c(1,:), c(6,:)
  ! sections
  c(1:3,1:2) = matmul(a(2:4,1:5:2), b(1:5:2,3:4))
  print '(2f12.5)', c(1:3,1:2)
  c(1:3,1:2) = matmul(a(4:2:-1,:), b(:,4:3:-1))
  print '(2f12.5)', c(1:3,1:2)
  forall (i = 1:3, j = 1:3) x(i,j) = real(i + 2*j) / 4.0
  y = transpose(x)
  z = matmul(x, y)
  print '(3f10.4)', z
  print '(3f10.4)', matmul(x, (/ 1.0, -1.0, 2.0 /))
  forall (i = 1:4, j = 1:4) ia(i,j) = i - 2*j
  forall (i = 1:4, j = 1:4) ib(i,j) = mod(i*j, 3)
  ic = matmul(ia, ib)
  print '(4i6)', ic
  ic = matmul(ic, ic)
  print '(4i6)', ic(:,1)
  ! components
  tm%p = 0.0d0
  forall (i = 1:4) tm%p(i,i) = real(i, 8)
  tm%p(1,4) = 1.0d0
  tm%p = matmul(tm%p, tm%p)
  print '(4f8.2)', tm%p
  tm%q = reshape((/ (i, i = 1, 9) /), (/ 3, 3 /))
  tm%q = matmul(tm%q, transpose(tm%q))
  print '(3i6)', tm%q
  ! run-time sizes
  n = 7
  allocate (e(n,n), f(n,n), g(n,n))
  forall (i = 1:n, j = 1:n) e(i,j) = 1.0d0 / real(i + j - 1, 8)
  f = matmul(e, e)
  g = matmul(transpose(e), e)
  print '(a,l2)', 'symmetric product ', maxval(abs(f - g)) < 1.0d-14
  print '(a,f18.12)', 'trace ', sum((/ (f(i,i), i = 1, n) /))
  ! assignment to an operand (needs a temporary)
  e = matmul(e, f)
  print '(a,f18.12)', 'e(1,1) ', e(1,1)
  print '(a,f18.12)', 'dot ', dot_product(e(:,1), f(1,:))
end program ua_matmul_inline
