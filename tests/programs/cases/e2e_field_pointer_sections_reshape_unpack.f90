module field_ops
  implicit none
  integer, parameter :: dp = kind(1d0)
contains
  subroutine smooth_explicit(n, a)
    integer, intent(in) :: n
    real(dp), intent(inout) :: a(n)
    real(dp) :: b(n)
    integer :: i
    b = a
    do i = 2, n - 1
      a(i) = 0.25_dp * b(i-1) + 0.5_dp * b(i) + 0.25_dp * b(i+1)
    end do
  end subroutine smooth_explicit
  subroutine scale_assumed_size(a, n, f)
    integer, intent(in) :: n
    real(dp), intent(inout) :: a(*)
    real(dp), intent(in) :: f
    a(1:n) = a(1:n) * f
  end subroutine scale_assumed_size
  function row_sums(a, mask) result(r)
    real(dp), intent(in) :: a(:,:)
    logical, intent(in), optional :: mask(:,:)
    real(dp) :: r(size(a, 1))
    if (present(mask)) then
      r = sum(a, dim=2, mask=mask)
    else
      r = sum(a, dim=2)
    end if
  end function row_sums
end module field_ops

program field_pipeline
  use field_ops
  implicit none
  real(dp), target :: f(6, 8)
  real(dp), pointer :: col(:), row(:), blk(:,:)
  real(dp) :: t(8, 6), s(6), packed(48), w(4, 3)
  logical :: m(6, 8)
  integer :: i, j, shifts(6)
  integer :: ip(2,3)
  do j = 1, 8
    do i = 1, 6
      f(i, j) = real(10 * i + j, dp)
    end do
  end do
  row => f(3, :)
  call smooth_explicit(size(row), row)
  write (*, '(a,8f7.2)') 'row3 smoothed', f(3, :)
  col => f(2:6:2, 5)
  call scale_assumed_size(col, 3, 0.5_dp)
  write (*, '(a,6f6.1)') 'col5', f(:, 5)
  blk => f(2:5, 3:8:2)
  call smooth_explicit(size(blk), blk)
  write (*, '(a,4f7.2)') 'blk col1', blk(:, 1)
  write (*, '(a,4f7.2)') 'blk col3', blk(:, 3)
  t = transpose(f)
  write (*, '(a,l2)') 'transpose ok', all(t(5, :) == f(:, 5))
  m = mod(nint(f), 3) == 0
  s = row_sums(f, m)
  write (*, '(a,6f8.2)') 'masked row sums', s
  write (*, '(a,6f8.1)') 'row sums', row_sums(f)
  write (*, '(a,8i3)') 'count per column', count(m, dim=1)
  shifts = (/ (i - 3, i = 1, 6) /)
  f = cshift(f, shift=shifts, dim=2)
  write (*, '(a,8f6.0)') 'row1 shifted', f(1, :)
  write (*, '(a,8f6.0)') 'row6 shifted', f(6, :)
  packed = 0
  packed(1:count(m)) = pack(f, m)
  write (*, '(a,i3,f8.1)') 'packed', count(m), sum(packed)
  w = reshape((/ 1.0_dp, 2.0_dp, 3.0_dp, 4.0_dp, 5.0_dp /), (/ 4, 3 /), pad=(/ -1.0_dp, -2.0_dp /), order=(/ 2, 1 /))
  do i = 1, 4
    write (*, '(a,3f5.1)') 'w', w(i, :)
  end do
  w = unpack((/ 9.0_dp, 8.0_dp, 7.0_dp, 6.0_dp, 5.5_dp, 4.5_dp, 0.0_dp /), w < 0, w)
  write (*, '(a,12f5.1)') 'unpacked', w
  w = merge(w, spread((/ 0.5_dp, 1.5_dp, 2.5_dp /), 1, 4), w > 3)
  write (*, '(a,12f5.1)') 'merged', w
  ip = reshape((/ (i*i, i = 1, 6) /), shape(ip))
  write (*, '(a,3i4,a,2i4)') 'maxval dim1', maxval(ip, dim=1), ' minval dim2', minval(ip, dim=2)
  write (*, '(a,2i3)') 'maxloc', maxloc(ip, mask=ip < 20)
  write (*, '(a,f10.1)') 'matmul corner', sum(matmul(f(1:3, 1:4), transpose(f(4:6, 5:8))))
  write (*, '(a,f10.1)') 'dot strided', dot_product(f(1, 1:8:2), f(6, 8:1:-2))
  write (*, '(a,3f8.2)') 'product dim', product(w(1:2, :), dim=1)
end program field_pipeline
