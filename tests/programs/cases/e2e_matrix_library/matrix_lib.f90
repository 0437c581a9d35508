! A small matrix library: products and norms over REAL(4), REAL(8) and
! COMPLEX through generic names, a defined operator .x. for the real
! matrix products and a defined assignment from a packed row list.
module matrix_lib
  implicit none
  private
  integer, parameter, public :: sp = kind(1.0), dp = kind(1.0d0)

  type, public :: packed_rows
    integer :: n = 0
    real(dp) :: v(16) = 0.0_dp
  end type packed_rows

  public :: mat_mul, frobenius, trace, identity, hand_matmul, hand_dot
  ! The specifics are public too: a public generic may not list a private one here.
  public :: mat_mul_sp, mat_mul_dp, from_packed, multiply
  public :: multiply_sp, multiply_dp, multiply_c
  public :: frob_sp, frob_dp, frob_c, trace_dp, trace_c
  public :: operator(.x.), assignment(=)

  interface mat_mul
    module procedure mat_mul_sp, mat_mul_dp
  end interface

  interface operator(.x.)
    module procedure mat_mul_sp, mat_mul_dp
  end interface

  ! c = a b into the caller's array, in all three kinds.
  interface multiply
    module procedure multiply_sp, multiply_dp, multiply_c
  end interface

  interface assignment(=)
    module procedure from_packed
  end interface

  interface frobenius
    module procedure frob_sp, frob_dp, frob_c
  end interface

  interface trace
    module procedure trace_dp, trace_c
  end interface

contains

  function mat_mul_sp(a, b) result(c)
    real(sp), intent(in) :: a(:,:), b(:,:)
    real(sp) :: c(size(a, 1), size(b, 2))
    c = matmul(a, b)
  end function mat_mul_sp

  function mat_mul_dp(a, b) result(c)
    real(dp), intent(in) :: a(:,:), b(:,:)
    real(dp) :: c(size(a, 1), size(b, 2))
    c = matmul(a, b)
  end function mat_mul_dp

  subroutine multiply_sp(a, b, c)
    real(sp), intent(in) :: a(:,:), b(:,:)
    real(sp), intent(out) :: c(:,:)
    c = matmul(a, b)
  end subroutine multiply_sp

  subroutine multiply_dp(a, b, c)
    real(dp), intent(in) :: a(:,:), b(:,:)
    real(dp), intent(out) :: c(:,:)
    c = matmul(a, b)
  end subroutine multiply_dp

  subroutine multiply_c(a, b, c)
    complex, intent(in) :: a(:,:), b(:,:)
    complex, intent(out) :: c(:,:)
    c = matmul(a, b)
  end subroutine multiply_c

  ! The product by explicit loops, to check MATMUL against.
  subroutine hand_matmul(a, b, c)
    real(dp), intent(in) :: a(:,:), b(:,:)
    real(dp), intent(out) :: c(:,:)
    integer :: i, j, k
    do j = 1, size(b, 2)
      do i = 1, size(a, 1)
        c(i, j) = 0.0_dp
        do k = 1, size(a, 2)
          c(i, j) = c(i, j) + a(i, k) * b(k, j)
        end do
      end do
    end do
  end subroutine hand_matmul

  real(dp) function hand_dot(x, y)
    real(dp), intent(in) :: x(:), y(:)
    integer :: i
    hand_dot = 0.0_dp
    do i = 1, size(x)
      hand_dot = hand_dot + x(i) * y(i)
    end do
  end function hand_dot

  real(sp) function frob_sp(a)
    real(sp), intent(in) :: a(:,:)
    frob_sp = sqrt(sum(a * a))
  end function frob_sp

  real(dp) function frob_dp(a, scale)
    real(dp), intent(in) :: a(:,:)
    real(dp), intent(in), optional :: scale
    frob_dp = sqrt(sum(a * a))
    if (present(scale)) frob_dp = frob_dp * scale
  end function frob_dp

  real function frob_c(a)
    complex, intent(in) :: a(:,:)
    frob_c = sqrt(sum(real(a * conjg(a))))
  end function frob_c

  ! Sum of the diagonal; with first and last, of a part of it only.
  real(dp) function trace_dp(a, first, last)
    real(dp), intent(in) :: a(:,:)
    integer, intent(in), optional :: first, last
    integer :: i, lo, hi
    lo = 1
    hi = min(size(a, 1), size(a, 2))
    if (present(first)) lo = first
    if (present(last)) hi = last
    trace_dp = 0.0_dp
    do i = lo, hi
      trace_dp = trace_dp + a(i, i)
    end do
  end function trace_dp

  complex function trace_c(a)
    complex, intent(in) :: a(:,:)
    integer :: i
    trace_c = (0.0, 0.0)
    do i = 1, min(size(a, 1), size(a, 2))
      trace_c = trace_c + a(i, i)
    end do
  end function trace_c

  subroutine identity(a, diag)
    real(dp), intent(out) :: a(:,:)
    real(dp), intent(in), optional :: diag
    integer :: i
    a = 0.0_dp
    do i = 1, min(size(a, 1), size(a, 2))
      a(i, i) = 1.0_dp
      if (present(diag)) a(i, i) = diag
    end do
  end subroutine identity

  ! A square matrix from its rows packed one after another.
  subroutine from_packed(a, p)
    real(dp), intent(out) :: a(:,:)
    type(packed_rows), intent(in) :: p
    a = transpose(reshape(p%v(1:p%n * p%n), (/ p%n, p%n /)))
  end subroutine from_packed

end module matrix_lib
