! Gauss-Jordan inverse of a Hilbert matrix in REAL(16) with row pivoting
! on whole-row sections, checked by MATMUL both ways.
module linalg16
  implicit none
  integer, parameter :: qp = selected_real_kind(30)
contains
  subroutine invert(a, ainv, ok)
    real(qp), intent(in) :: a(:, :)
    real(qp), intent(out) :: ainv(:, :)
    logical, intent(out) :: ok
    real(qp) :: w(size(a, 1), 2*size(a, 1)), row(2*size(a, 1)), piv
    integer :: n, i, k, p
    n = size(a, 1)
    w(:, 1:n) = a
    w(:, n+1:) = 0
    do i = 1, n
      w(i, n+i) = 1
    end do
    ok = .true.
    do k = 1, n
      p = maxloc(abs(w(k:n, k)), 1) + k - 1
      if (abs(w(p, k)) < epsilon(1.0_qp)) then
        ok = .false.
        return
      end if
      if (p /= k) then
        row = w(k, :); w(k, :) = w(p, :); w(p, :) = row
      end if
      piv = w(k, k)
      w(k, :) = w(k, :) / piv
      do i = 1, n
        if (i /= k) w(i, :) = w(i, :) - w(i, k) * w(k, :)
      end do
    end do
    ainv = w(:, n+1:)
  end subroutine invert
end module linalg16

program gauss_jordan
  use linalg16
  implicit none
  integer, parameter :: n = 6
  real(qp) :: h(n, n), hi(n, n), prod(n, n), eye(n, n), s(3, 3), si(3, 3)
  real(qp) :: err
  logical :: ok
  integer :: i, j
  do j = 1, n
    do i = 1, n
      h(i, j) = 1.0_qp / real(i + j - 1, qp)
    end do
  end do
  eye = 0
  do i = 1, n
    eye(i, i) = 1
  end do
  call invert(h, hi, ok)
  write(*, '(a, l2)') 'invertible:', ok
  write(*, '(a, i3, i6)') 'precision, range', precision(err), range(err)
  do i = 1, n
    write(*, '(6f12.1)') hi(i, :)
  end do
  prod = matmul(h, hi)
  err = maxval(abs(prod - eye))
  write(*, '(a, l2)') 'H*Hinv = I to 1e-20:', err < 1.0e-20_qp
  prod = matmul(hi, h)
  write(*, '(a, l2)') 'Hinv*H = I to 1e-20:', maxval(abs(prod - eye)) < 1.0e-20_qp
  write(*, '(a, f8.1)') 'sum of inverse', sum(hi)
  write(*, '(a, es40.32)') 'hi(1,1)', hi(1, 1)
  s = reshape((/ 1, 2, 3, 2, 4, 6, 0, 1, 1 /), (/ 3, 3 /))
  call invert(s, si, ok)
  write(*, '(a, l2)') 'singular invertible:', ok
  s = reshape((/ 2, 0, 0, 0, 4, 0, 0, 0, 8 /), (/ 3, 3 /))
  call invert(s, si, ok)
  write(*, '(3f8.4)') si
end program gauss_jordan
