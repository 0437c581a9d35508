module lin_m
  implicit none
  integer, parameter :: r4 = kind(1.0), r8 = kind(1.0d0)
  interface norm
    module procedure norm4, norm8, normc
  end interface
contains
  real(r4) function norm4(v)
    real(r4), intent(in) :: v(:)
    norm4 = sqrt(sum(v*v))
  end function norm4
  real(r8) function norm8(v)
    real(r8), intent(in) :: v(:)
    norm8 = sqrt(dot_product(v, v))
  end function norm8
  real(r8) function normc(v)
    complex(r8), intent(in) :: v(:)
    normc = sqrt(real(dot_product(v, v)))
  end function normc
  function apply(f, x) result(y)
    interface
      function f(x) result(y)
        integer, parameter :: d = kind(1.0d0)
        real(d), intent(in) :: x(:)
        real(d) :: y(size(x))
      end function f
    end interface
    real(r8), intent(in) :: x(:)
    real(r8) :: y(size(x))
    y = f(x)
  end function apply
  function cumsum(x) result(y)
    real(r8), intent(in) :: x(:)
    real(r8) :: y(size(x))
    integer :: i
    y(1) = x(1)
    do i = 2, size(x)
      y(i) = y(i-1) + x(i)
    end do
  end function cumsum
end module lin_m

program edge
  use lin_m
  implicit none
  real(r8) :: a(4,6), b(6,3), c(4,3), v(6), w3(2,3,4)
  complex(r8) :: za(3), zb(3), zm(2,2)
  integer :: i, j, k, ia(3,4)
  integer(8) :: lp(5)
  logical :: msk(6)
  real(r4) :: x4(3)

  forall (i = 1:4, j = 1:6) a(i,j) = real(i + 10*j, r8)/7.0_r8
  forall (i = 1:6, j = 1:3) b(i,j) = real(mod(i*j, 5) - 2, r8)
  c = matmul(a, b)
  write (*, '(3f10.4)') transpose(c)
  write (*, '(2f10.4)') matmul(a(1:4:3, 2:6:2), b(1:5:2, 2:3))
  write (*, '(4f10.4)') matmul(b(:, 3), transpose(a))
  v = (/ (real(i, r8)**2, i = 1, 6) /)
  write (*, '(6f8.1)') apply(cumsum, v)
  write (*, '(a, f10.5, f10.5, f10.5)') 'norms:', norm(real(v(1:3), r4)), norm(v), &
       norm((/ (1.0_r8, 2.0_r8), (0.0_r8, -3.0_r8), (2.0_r8, 2.0_r8) /))
  za = (/ (1.0_r8, 1.0_r8), (2.0_r8, -1.0_r8), (0.0_r8, 3.0_r8) /)
  zb = (/ (0.5_r8, 2.0_r8), (1.0_r8, 1.0_r8), (-1.0_r8, 0.0_r8) /)
  write (*, '(a, 2f8.3)') 'cdot:', dot_product(za, zb)
  zm = reshape((/ za(1), za(2), zb(1), zb(3) /), (/ 2, 2 /))
  write (*, '(a, 4f8.3)') 'cmatmul:', matmul(zm, za(1:2))
  write (*, '(a, 8f7.2)') 'cmm:', matmul(zm, conjg(transpose(zm)))
  ia = reshape((/ 1, 2, 3, 4, 5 /), (/ 3, 4 /), pad=(/ -1, -2 /), order=(/ 2, 1 /))
  write (*, '(4i4)') (ia(i, :), i = 1, 3)
  write (*, '(a, 3i4, a, 4i4)') 'sum:', sum(ia, dim=2), ' |', product(ia, dim=1)
  write (*, '(a, 4i3)') 'spread:', spread((/ 7, 8 /), 2, 2)
  forall (i = 1:2, j = 1:3, k = 1:4) w3(i,j,k) = i + 2*j + 3*k - 0.5_r8*i*k
  write (*, '(a, 8f7.2)') 'sum3 dim3:', sum(w3, dim=3)
  write (*, '(a, 8f7.2)') 'max3 dim2:', maxval(w3, dim=2)
  write (*, '(a, 12i2)') 'maxloc3:', maxloc(w3), minloc(w3, mask=w3 > 10.0_r8)
  write (*, '(a, 8i2)') 'maxloc3 d1:', maxloc(w3(:, 2, :), dim=1)
  msk = .false.
  write (*, '(a, l2, i3, i3)') 'empty mask:', maxval(v, mask=msk) == -huge(v), &
       maxloc(v, dim=1, mask=msk), count(msk)
  write (*, '(a, es12.4, f6.1)') 'minval empty:', minval(v, mask=msk), sum(v, mask=msk)
  write (*, '(a, 6f6.1)') 'merge:', merge(v, -v, v > 10.0_r8)
  lp = (/ (int(i, 8)*1000_8 + 7_8, i = 1, 5) /)
  write (*, '(a, i25)') 'product int8:', product(lp)
  write (*, '(a, i12, i4)') 'maxval int8:', maxval(lp, mask=lp < 3500_8), maxloc(lp, dim=1)
  x4 = (/ 3.0_r4, 4.0_r4, 12.0_r4 /)
  write (*, '(a, f8.3, i3, i3)') 'r4:', norm(x4), kind(norm(x4)), kind(norm(v))
  write (*, '(a, 6f7.2)') 'eoshift r8:', eoshift(v, -2, boundary=-1.0_r8)
  write (*, '(a, 3l2)') 'any/all:', any(a > 8.0_r8), all(b >= -2.0_r8), all(a > 8.0_r8, dim=1)
end program edge
