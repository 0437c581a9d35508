module kern_m
  implicit none
  integer, parameter :: dp = kind(1.0d0)
contains
  subroutine blocked_mm(a, b, c, n, nb)
    integer, intent(in) :: n, nb
    real(dp), intent(in) :: a(n, n), b(n, n)
    real(dp), intent(out) :: c(n, n)
    integer :: ii, jj, kk, i, j, k
    c = 0.0_dp
    do jj = 1, n, nb
      do kk = 1, n, nb
        do ii = 1, n, nb
          do j = jj, min(jj + nb - 1, n)
            do k = kk, min(kk + nb - 1, n)
              do i = ii, min(ii + nb - 1, n)
                c(i, j) = c(i, j) + a(i, k)*b(k, j)
              end do
            end do
          end do
        end do
      end do
    end do
  end subroutine blocked_mm

  subroutine sor(u, f, n, omega, sweeps, resid)
    integer, intent(in) :: n, sweeps
    real(dp), intent(inout) :: u(0:n+1, 0:n+1)
    real(dp), intent(in) :: f(n, n), omega
    real(dp), intent(out) :: resid
    integer :: s, i, j, color
    real(dp) :: h2, r
    h2 = 1.0_dp/real((n+1)**2, dp)
    do s = 1, sweeps
      do color = 0, 1
        do j = 1, n
          do i = 1 + mod(j + color, 2), n, 2
            r = 0.25_dp*(u(i-1,j) + u(i+1,j) + u(i,j-1) + u(i,j+1) - h2*f(i,j)) - u(i,j)
            u(i,j) = u(i,j) + omega*r
          end do
        end do
      end do
    end do
    resid = 0.0_dp
    do j = 1, n
      do i = 1, n
        resid = max(resid, abs(u(i-1,j) + u(i+1,j) + u(i,j-1) + u(i,j+1) - 4.0_dp*u(i,j) - h2*f(i,j)))
      end do
    end do
  end subroutine sor
end module kern_m

program kernels
  use kern_m
  implicit none
  integer, parameter :: n = 23
  real(dp) :: a(n, n), b(n, n), c(n, n), c2(n, n)
  real(dp) :: u(0:17, 0:17), f(16, 16), resid, acc, prev
  integer :: i, j, k, cnt, trips
  integer(8) :: isum
  do j = 1, n
    do i = 1, n
      a(i, j) = real(mod(i*7 + j*3, 11), dp) - 5.0_dp
      b(i, j) = real(mod(i*2 + j*5, 13), dp)/4.0_dp
    end do
  end do
  call blocked_mm(a, b, c, n, 5)
  c2 = matmul(a, b)
  write (*, '(a, l2, f12.4, f12.4)') 'blocked == matmul:', all(c == c2), sum(c), c(7, 19)
  call blocked_mm(a, transpose(a), c, n, 8)
  write (*, '(a, l2, f12.2)') 'symmetric:', all(c == transpose(c)), maxval(c)
  u = 0.0_dp
  u(0, :) = 1.0_dp
  f = 0.0_dp
  f(8, 8) = 100.0_dp
  call sor(u, f, 16, 1.8_dp, 200, resid)
  write (*, '(a, l2, 3f10.6)') 'sor:', resid < 1.0e-10_dp, u(1, 8), u(8, 8), u(16, 16)
  ! loop index after completion and zero-trip loops
  do i = 1, 10, 3
  end do
  write (*, '(a, i4)') 'after 1,10,3:', i
  trips = 0
  k = 1
  do i = 10, k
    trips = trips + 1
  end do
  write (*, '(a, 2i4)') 'zero trip:', i, trips
  do i = 20, -5, -7
    trips = trips + 1
  end do
  write (*, '(a, 2i4)') 'negative step:', i, trips
  ! labelled exit and cycle
  cnt = 0
  outer: do i = 1, 50
    inner: do j = 1, 50
      if (mod(i*j, 7) == 0) cycle outer
      if (i + j > 60) exit outer
      cnt = cnt + 1
    end do inner
  end do outer
  write (*, '(a, 3i6)') 'labelled:', cnt, i, j
  ! convergence loop with DO WHILE
  acc = 1.0_dp
  prev = 0.0_dp
  k = 0
  do while (abs(acc - prev) > 1.0e-13_dp)
    prev = acc
    acc = 0.5_dp*(acc + 2.0_dp/acc)
    k = k + 1
  end do
  write (*, '(a, f18.15, i3)') 'sqrt2:', acc, k
  isum = 0
  do i = 1, 100000
    isum = isum + int(i, 8)*int(i, 8)
  end do
  write (*, '(a, i20)') 'sum squares:', isum
  cnt = 0
  do i = 1, 1000
    if (any(mod(i, (/ 3, 5, 7 /)) == 0)) cnt = cnt + i
  end do
  write (*, '(a, i8)') 'multiples:', cnt
  k = 0
  do i = 1, n
    do j = i, n, 2
      k = k + i*j - (j/3)
    end do
  end do
  write (*, '(a, i10)') 'triangle:', k
end program kernels
