! Matrix exponential by scaling and squaring with a Pade approximant, checked
! against closed forms for a rotation generator and a nilpotent block
module expm_mod
  implicit none
  integer, parameter :: dp = selected_real_kind(15, 300)
contains
  function norm1(a) result(r)
    real(dp), intent(in) :: a(:, :)
    real(dp) :: r
    r = maxval(sum(abs(a), dim=1))
  end function norm1

  function eye(n) result(e)
    integer, intent(in) :: n
    real(dp) :: e(n, n)
    integer :: i
    e = 0.0_dp
    do i = 1, n
      e(i, i) = 1.0_dp
    end do
  end function eye

  subroutine solve(a, b)
    ! Gaussian elimination with partial pivoting, several right-hand sides
    real(dp), intent(inout) :: a(:, :), b(:, :)
    real(dp) :: rowa(size(a, 2)), rowb(size(b, 2))
    integer :: k, p, i, n
    n = size(a, 1)
    do k = 1, n
      p = maxloc(abs(a(k:n, k)), dim=1) + k - 1
      if (p /= k) then
        rowa = a(k, :); a(k, :) = a(p, :); a(p, :) = rowa
        rowb = b(k, :); b(k, :) = b(p, :); b(p, :) = rowb
      end if
      do i = k + 1, n
        a(i, k) = a(i, k) / a(k, k)
        a(i, k+1:) = a(i, k+1:) - a(i, k) * a(k, k+1:)
        b(i, :) = b(i, :) - a(i, k) * b(k, :)
      end do
    end do
    do k = n, 1, -1
      b(k, :) = (b(k, :) - matmul(a(k, k+1:), b(k+1:, :))) / a(k, k)
    end do
  end subroutine solve

  function expm(a) result(e)
    real(dp), intent(in) :: a(:, :)
    real(dp) :: e(size(a, 1), size(a, 2))
    real(dp), dimension(size(a, 1), size(a, 2)) :: as, x, n, d
    real(dp) :: c
    integer :: s, k, q
    logical :: positive
    s = max(0, exponent(norm1(a)) + 1)
    as = a / 2.0_dp**s
    q = 6
    c = 0.5_dp
    x = as
    n = eye(size(a, 1)) + c * as
    d = eye(size(a, 1)) - c * as
    positive = .true.
    do k = 2, q
      c = c * real(q - k + 1, dp) / real(k * (2 * q - k + 1), dp)
      x = matmul(as, x)
      n = n + c * x
      if (positive) then
        d = d + c * x
      else
        d = d - c * x
      end if
      positive = .not. positive
    end do
    call solve(d, n)
    e = n
    do k = 1, s
      e = matmul(e, e)
    end do
  end function expm
end module expm_mod

program expm_scaling_squaring
  use expm_mod
  implicit none
  real(dp) :: g(2, 2), r(2, 2), nil(4, 4), en(4, 4), exact(4, 4), m(3, 3), em(3, 3), emi(3, 3)
  real(dp) :: theta, err
  integer :: i, j

  theta = 2.5_dp
  g = reshape((/ 0.0_dp, theta, -theta, 0.0_dp /), (/ 2, 2 /))
  r = expm(g)
  write (*, '(a,es10.2)') 'norm1(g)          ', norm1(g)
  write (*, '(a,2f12.8)') 'rotation row 1    ', r(1, :)
  write (*, '(a,2f12.8)') 'rotation row 2    ', r(2, :)
  err = maxval(abs(r - reshape((/ cos(theta), sin(theta), -sin(theta), cos(theta) /), (/ 2, 2 /))))
  write (*, '(a,l2)') 'rotation matches  ', err < 1.0e-12_dp
  write (*, '(a,l2)') 'orthogonal        ', maxval(abs(matmul(transpose(r), r) - eye(2))) < 1.0e-12_dp

  ! strictly upper triangular: the series ends after three terms
  nil = 0.0_dp
  do j = 2, 4
    do i = 1, j - 1
      nil(i, j) = real(i + j, dp) / 4.0_dp
    end do
  end do
  en = expm(nil)
  exact = eye(4) + nil + matmul(nil, nil) / 2.0_dp + matmul(nil, matmul(nil, nil)) / 6.0_dp
  write (*, '(a,l2)') 'nilpotent matches ', maxval(abs(en - exact)) < 1.0e-12_dp
  do i = 1, 4
    write (*, '(4f10.5)') en(i, :)
  end do

  ! exp(M) exp(-M) = I, trace identity det(exp M) = exp(trace M)
  m = reshape((/ 1.0_dp, -2.0_dp, 0.5_dp, 0.3_dp, -1.0_dp, 4.0_dp, 2.0_dp, 0.0_dp, 0.7_dp /), (/ 3, 3 /))
  em = expm(m)
  emi = expm(-m)
  write (*, '(a,l2)') 'inverse pair      ', maxval(abs(matmul(em, emi) - eye(3))) < 1.0e-9_dp
  write (*, '(a,f14.8)') 'det exp(M)        ', det3(em)
  write (*, '(a,f14.8)') 'exp(trace M)      ', exp(m(1,1) + m(2,2) + m(3,3))
  write (*, '(a,i3)') 'squarings for M   ', max(0, exponent(norm1(m)) + 1)
contains
  real(dp) function det3(a)
    real(dp), intent(in) :: a(3, 3)
    det3 = a(1,1) * (a(2,2) * a(3,3) - a(2,3) * a(3,2)) &
         - a(1,2) * (a(2,1) * a(3,3) - a(2,3) * a(3,1)) &
         + a(1,3) * (a(2,1) * a(3,2) - a(2,2) * a(3,1))
  end function det3
end program expm_scaling_squaring
