! Radix-2 FFTs: a recursive one on assumed-shape slices with strides,
! an iterative in-place one with bit reversal, and a direct DFT.
module fft_kit
  implicit none
  private
  integer, parameter, public :: wp = selected_real_kind(12, 200)
  real(wp), parameter, public :: pi = 3.14159265358979323846_wp
  public :: dft, fft_rec, fft_iter, ifft, max_err, bitrev
contains
  function dft(x, sgn) result(y)
    complex(wp), intent(in) :: x(0:)
    integer, intent(in) :: sgn
    complex(wp) :: y(0:size(x)-1)
    integer :: j, k, n
    n = size(x)
    do k = 0, n - 1
      y(k) = (0.0_wp, 0.0_wp)
      do j = 0, n - 1
        y(k) = y(k) + x(j) * exp(cmplx(0.0_wp, sgn * 2.0_wp * pi * &
             real(mod(j*k, n), wp) / n, wp))
      end do
    end do
  end function dft

  recursive function fft_rec(x) result(y)
    complex(wp), intent(in) :: x(:)
    complex(wp) :: y(size(x))
    complex(wp) :: e(size(x)/2), o(size(x)/2), w
    integer :: n, k
    n = size(x)
    if (n == 1) then
      y = x
      return
    end if
    e = fft_rec(x(1::2))
    o = fft_rec(x(2::2))
    do k = 1, n / 2
      w = exp(cmplx(0.0_wp, -2.0_wp * pi * (k - 1) / n, wp))
      y(k) = e(k) + w * o(k)
      y(k + n/2) = e(k) - w * o(k)
    end do
  end function fft_rec

  integer function bitrev(i, nbits)
    integer, intent(in) :: i, nbits
    integer :: b
    bitrev = 0
    do b = 0, nbits - 1
      if (btest(i, b)) bitrev = ibset(bitrev, nbits - 1 - b)
    end do
  end function bitrev

  subroutine fft_iter(a, sgn)
    complex(wp), intent(inout) :: a(0:)
    integer, intent(in) :: sgn
    integer :: n, nbits, i, j, len, half, k
    complex(wp) :: t, w, wl
    n = size(a)
    nbits = 0
    do while (ishft(1, nbits) < n)
      nbits = nbits + 1
    end do
    do i = 0, n - 1
      j = bitrev(i, nbits)
      if (j > i) then
        t = a(i); a(i) = a(j); a(j) = t
      end if
    end do
    len = 2
    do while (len <= n)
      half = len / 2
      wl = exp(cmplx(0.0_wp, sgn * 2.0_wp * pi / len, wp))
      do i = 0, n - 1, len
        w = (1.0_wp, 0.0_wp)
        do k = 0, half - 1
          t = w * a(i + k + half)
          a(i + k + half) = a(i + k) - t
          a(i + k) = a(i + k) + t
          w = w * wl
        end do
      end do
      len = 2 * len
    end do
  end subroutine fft_iter

  function ifft(y) result(x)
    complex(wp), intent(in) :: y(:)
    complex(wp) :: x(size(y))
    x = y
    call fft_iter(x, +1)
    x = x / size(y)
  end function ifft

  real(wp) function max_err(a, b)
    complex(wp), intent(in) :: a(:), b(:)
    max_err = maxval(abs(a - b))
  end function max_err
end module fft_kit
