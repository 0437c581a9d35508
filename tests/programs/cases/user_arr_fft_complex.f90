! Radix-2 FFT of COMPLEX(8) arrays: an iterative in-place transform with
! bit reversal and strided butterflies, a recursive one on even and odd
! sections, and a naive DFT by MATMUL, compared; then a circular
! convolution through the transform.
module ua_fft_mod
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  real(dp), parameter :: pi = 3.14159265358979323846_dp
contains
  subroutine fft_iter(x)
    complex(dp), intent(inout) :: x(0:)
    integer :: n, i, j, k, m, half
    complex(dp) :: t, w, wm
    n = size(x)
    j = 0
    do i = 0, n - 2
      if (i < j) then
        t = x(i); x(i) = x(j); x(j) = t
      end if
      k = n / 2
      do while (k <= j)
        j = j - k
        k = k / 2
      end do
      j = j + k
    end do
    m = 2
    do while (m <= n)
      half = m / 2
      wm = exp(cmplx(0.0_dp, -2.0_dp * pi / m, dp))
      w = (1.0_dp, 0.0_dp)
      do k = 0, half - 1
        do i = k, n - 1, m
          t = w * x(i + half)
          x(i + half) = x(i) - t
          x(i) = x(i) + t
        end do
        w = w * wm
      end do
      m = 2 * m
    end do
  end subroutine fft_iter

  recursive function fft_rec(x) result(y)
    complex(dp), intent(in) :: x(:)
    complex(dp) :: y(size(x))
    complex(dp) :: e(size(x)/2), o(size(x)/2), tw(size(x)/2)
    integer :: n, k
    n = size(x)
    if (n == 1) then
      y = x
      return
    end if
    e = fft_rec(x(1:n:2))
    o = fft_rec(x(2:n:2))
    tw = exp(cmplx(0.0_dp, -2.0_dp * pi * (/ (k, k = 0, n/2 - 1) /) / n, dp)) * o
    y(1:n/2) = e + tw
    y(n/2+1:n) = e - tw
  end function fft_rec
end module ua_fft_mod

program ua_fft_complex
  use ua_fft_mod
  implicit none
  integer :: n, i, j
  complex(dp), allocatable :: x(:), y1(:), y2(:), y3(:), f(:,:), a(:), b(:), c(:), cc(:)

  read (*,*) n
  allocate (x(n), y1(n), y2(n), y3(n), f(n,n), a(n), b(n), c(n), cc(n))
  x = (/ (cmplx(cos(0.7_dp * i) + 0.25_dp * i, sin(0.3_dp * i * i), dp), i = 0, n - 1) /)
  y1 = x
  call fft_iter(y1)
  y2 = fft_rec(x)
  forall (i = 1:n, j = 1:n) f(i,j) = exp(cmplx(0.0_dp, -2.0_dp * pi * (i-1) * (j-1) / n, dp))
  y3 = matmul(f, x)
  print '(a,l2)', 'iterative = recursive ', maxval(abs(y1 - y2)) < 1.0e-10_dp
  print '(a,l2)', 'iterative = DFT ', maxval(abs(y1 - y3)) < 1.0e-9_dp
  print '(a,l2)', 'Parseval ', abs(sum(abs(y1)**2) / n - sum(abs(x)**2)) < 1.0e-9_dp
  print '(2f14.6)', y1(1), y1(2)
  print '(a,f14.6)', 'sum of real parts ', sum(real(y1))
  ! inverse by conjugation
  y2 = conjg(y1)
  call fft_iter(y2)
  y2 = conjg(y2) / n
  print '(a,l2)', 'round trip ', maxval(abs(y2 - x)) < 1.0e-12_dp
  ! circular convolution
  a = (/ (cmplx(merge(1.0_dp, 0.0_dp, i < 3), 0.0_dp, dp), i = 0, n - 1) /)
  b = (/ (cmplx(real(i, dp), 0.0_dp, dp), i = 0, n - 1) /)
  do i = 1, n
    cc(i) = sum(a * cshift(b(n:1:-1), -i))
  end do
  y1 = a; call fft_iter(y1)
  y2 = b; call fft_iter(y2)
  c = conjg(y1 * y2); call fft_iter(c); c = conjg(c) / n
  print '(a,l2)', 'convolution ', maxval(abs(c - cc)) < 1.0e-9_dp
  print '(8f8.2)', real(c)
  print '(a,2f10.4)', 'maxval of |y| ', maxval(abs(y1)), minval(abs(y2))
end program ua_fft_complex
