! The Mandelbrot set as text, then COMPLEX(8) roots of unity, powers,
! square roots and logarithms.
program mandel
  implicit none
  integer, parameter :: nx = 48, ny = 20, maxit = 60
  complex :: c, z
  character(len=nx) :: row
  character(len=*), parameter :: shades = ' .:-=+*#%@'
  integer :: i, j, k, hist(0:9)
  real :: x0, x1, y0, y1
  complex(kind(1d0)) :: w, roots(5)
  hist = 0
  x0 = -2.2; x1 = 0.8; y0 = -1.2; y1 = 1.2
  do j = 1, ny
     do i = 1, nx
        c = cmplx(x0 + (x1 - x0)*(i - 1)/(nx - 1), y1 - (y1 - y0)*(j - 1)/(ny - 1))
        z = (0.0, 0.0)
        do k = 1, maxit
           z = z*z + c
           if (abs(z) > 2.0) exit
        end do
        k = min(9, (k - 1) * 10 / maxit)
        hist(k) = hist(k) + 1
        row(i:i) = shades(k+1:k+1)
     end do
     print '(a)', row
  end do
  print '(10i5)', hist
  ! fifth roots of unity and their sum
  do k = 1, 5
     roots(k) = exp(cmplx(0d0, 2d0*acos(-1d0)*(k-1)/5, kind(1d0)))
  end do
  w = sum(roots)
  print '(a,2f10.6)', 'sum of roots ', abs(real(w)) , abs(aimag(w))
  print '(a,f10.6)', 'prod abs ', abs(product(roots))
  print '(a,2f10.6)', 'conjg ', conjg(roots(2)) * roots(2)
  print '(a,2f10.6)', 'sqrt(-4) ', sqrt(cmplx(-4.0, 0.0))
  print '(a,2f10.6)', 'log(i) ', log((0.0, 1.0))
  print '(a,2f10.6)', 'i**i ', (0d0, 1d0)**(0d0, 1d0)
  print '(a,2f10.6)', 'z**3 ', (1.0, 2.0)**3
  print '(a,2f10.6)', 'div ', (3.0, 4.0) / (1.0, -2.0)
end program mandel
