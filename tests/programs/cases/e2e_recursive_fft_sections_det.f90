module recur_m
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  real(dp), parameter :: pi = 3.14159265358979323846_dp
  integer :: depth_max = 0
contains
  recursive subroutine fft(x, depth)
    complex(dp), intent(inout) :: x(:)
    integer, intent(in) :: depth
    complex(dp) :: even(size(x)/2), odd(size(x)/2), t
    integer :: n, k
    n = size(x)
    depth_max = max(depth_max, depth)
    if (n <= 1) return
    even = x(1::2)
    odd = x(2::2)
    call fft(even, depth + 1)
    call fft(odd, depth + 1)
    do k = 1, n/2
      t = exp(cmplx(0.0_dp, -2.0_dp*pi*(k-1)/n, dp))*odd(k)
      x(k) = even(k) + t
      x(k + n/2) = even(k) - t
    end do
  end subroutine fft

  recursive subroutine fft_inplace_strided(x)
    ! passes strided sections straight to the recursive call
    complex(dp), intent(inout) :: x(:)
    complex(dp) :: t, e(size(x)/2), o(size(x)/2)
    integer :: n, k
    n = size(x)
    if (n <= 1) return
    call fft_inplace_strided(x(1::2))
    call fft_inplace_strided(x(2::2))
    e = x(1::2)
    o = x(2::2)
    do k = 1, n/2
      t = exp(cmplx(0.0_dp, -2.0_dp*pi*(k-1)/n, dp))*o(k)
      x(k) = e(k) + t
      x(k + n/2) = e(k) - t
    end do
  end subroutine fft_inplace_strided

  recursive subroutine quicksort(a)
    real(dp), intent(inout) :: a(:)
    real(dp) :: pivot, tmp
    integer :: i, j, n
    n = size(a)
    if (n <= 1) return
    pivot = a((n + 1)/2)
    i = 1; j = n
    do
      do while (a(i) < pivot)
        i = i + 1
      end do
      do while (a(j) > pivot)
        j = j - 1
      end do
      if (i >= j) exit
      tmp = a(i); a(i) = a(j); a(j) = tmp
      i = i + 1; j = j - 1
    end do
    call quicksort(a(:j))
    call quicksort(a(j+1:))
  end subroutine quicksort

  recursive function det(m) result(d)
    real(dp), intent(in) :: m(:, :)
    real(dp) :: d
    real(dp) :: minor(size(m, 1) - 1, size(m, 1) - 1)
    integer :: j, n
    n = size(m, 1)
    if (n == 1) then
      d = m(1, 1)
      return
    end if
    d = 0.0_dp
    do j = 1, n
      minor(:, 1:j-1) = m(2:, 1:j-1)
      minor(:, j:) = m(2:, j+1:)
      d = d + (-1)**(j + 1)*m(1, j)*det(minor)
    end do
  end function det

  recursive function ackermann_like(n, acc) result(r)
    integer, intent(in) :: n, acc
    integer :: r
    if (n == 0) then
      r = acc
    else
      r = ackermann_like(n - 1, mod(acc*31 + n, 1000003))
    end if
  end function ackermann_like
end module recur_m

program recursion
  use recur_m
  implicit none
  integer, parameter :: n = 64
  complex(dp) :: x(n), y(n), z(2*n)
  real(dp) :: a(200), m(5, 5)
  integer :: i, j
  x = (/ (cmplx(cos(2*pi*3*i/n) + 0.5_dp*sin(2*pi*7*i/n), 0.0_dp, dp), i = 0, n-1) /)
  y = x
  call fft(y, 0)
  write (*, '(a, i3)') 'depth:', depth_max
  write (*, '(a, 4i4)') 'peaks:', pack((/ (i - 1, i = 1, n) /), abs(y) > 1.0_dp)
  write (*, '(a, f10.4)') 'bin 3:', real(y(4))
  write (*, '(a, f10.4)') 'bin 7:', aimag(y(8))
  z = (0.0_dp, 0.0_dp)
  z(1::2) = x
  call fft_inplace_strided(z(1::2))
  write (*, '(a, l2)') 'strided agrees:', maxval(abs(z(1::2) - y)) < 1.0e-10_dp
  write (*, '(a, l2)') 'odd slots untouched:', all(z(2::2) == (0.0_dp, 0.0_dp))
  do i = 1, size(a)
    a(i) = modulo(real(i, dp)*7919.0_dp, 211.0_dp) - 100.0_dp
  end do
  call quicksort(a)
  write (*, '(a, l2, 2f8.1)') 'sorted:', all(a(2:) >= a(:size(a)-1)), a(1), a(size(a))
  call quicksort(a(size(a):1:-1))
  write (*, '(a, l2)') 'reverse sorted view:', all(a(2:) <= a(:size(a)-1))
  forall (i = 1:5, j = 1:5) m(i, j) = 1.0_dp/real(i + j - 1, dp)
  write (*, '(a, es12.4)') 'hilbert det:', det(m)
  m = 0.0_dp
  forall (i = 1:5) m(i, i) = real(i, dp)
  m(1, 5) = 2.0_dp; m(5, 1) = 3.0_dp
  write (*, '(a, f12.4)') 'sparse det:', det(m)
  write (*, '(a, i8)') 'tail recursion:', ackermann_like(5000, 1)
end program recursion
