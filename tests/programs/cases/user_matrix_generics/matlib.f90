module small_matrices
  implicit none
  private
  integer, parameter, public :: sp = kind(1.0), dp = kind(1.0d0)

  type, public :: matrix
    integer :: n = 0, m = 0
    real(dp), allocatable :: a(:,:)
  end type matrix

  public :: mat_mul, mat_trace, mat_norm, operator(.x.), assignment(=), mat_fill, hand_mul
  public :: operator(.t.)

  interface mat_mul
    module procedure mat_mul_s, mat_mul_d, mat_mul_c
  end interface

  interface mat_trace
    module procedure trace_s, trace_d, trace_c
  end interface

  interface hand_mul
    module procedure hand_mul_s, hand_mul_d, hand_mul_c
  end interface

  interface operator(.x.)
    module procedure times_matrix, times_d, times_c
  end interface

  interface operator(.t.)
    module procedure transpose_matrix
  end interface

  interface assignment(=)
    module procedure matrix_from_array, array_from_matrix
  end interface

contains

  function mat_mul_s(a, b) result(c)
    real(sp), intent(in) :: a(:,:), b(:,:)
    real(sp) :: c(size(a,1), size(b,2))
    c = matmul(a, b)
  end function mat_mul_s

  function mat_mul_d(a, b) result(c)
    real(dp), intent(in) :: a(:,:), b(:,:)
    real(dp) :: c(size(a,1), size(b,2))
    c = matmul(a, b)
  end function mat_mul_d

  function mat_mul_c(a, b) result(c)
    complex(dp), intent(in) :: a(:,:), b(:,:)
    complex(dp) :: c(size(a,1), size(b,2))
    c = matmul(a, b)
  end function mat_mul_c

  function hand_mul_s(a, b) result(c)
    real(sp), intent(in) :: a(:,:), b(:,:)
    real(sp) :: c(size(a,1), size(b,2))
    integer :: i, j
    do j = 1, size(b, 2)
      do i = 1, size(a, 1)
        c(i, j) = dot_product(a(i, :), b(:, j))
      end do
    end do
  end function hand_mul_s

  function hand_mul_d(a, b) result(c)
    real(dp), intent(in) :: a(:,:), b(:,:)
    real(dp) :: c(size(a,1), size(b,2))
    integer :: i, j, k
    c = 0.0_dp
    do j = 1, size(b, 2)
      do k = 1, size(a, 2)
        do i = 1, size(a, 1)
          c(i, j) = c(i, j) + a(i, k) * b(k, j)
        end do
      end do
    end do
  end function hand_mul_d

  function hand_mul_c(a, b) result(c)
    complex(dp), intent(in) :: a(:,:), b(:,:)
    complex(dp) :: c(size(a,1), size(b,2))
    integer :: i, j, k
    do j = 1, size(b, 2)
      do i = 1, size(a, 1)
        c(i, j) = (0.0_dp, 0.0_dp)
        do k = 1, size(a, 2)
          c(i, j) = c(i, j) + a(i, k) * b(k, j)
        end do
      end do
    end do
  end function hand_mul_c

  real(sp) function trace_s(a, scale)
    real(sp), intent(in) :: a(:,:)
    real(sp), intent(in), optional :: scale
    integer :: i
    trace_s = 0.0
    do i = 1, min(size(a,1), size(a,2))
      trace_s = trace_s + a(i, i)
    end do
    if (present(scale)) trace_s = trace_s * scale
  end function trace_s

  real(dp) function trace_d(a, scale)
    real(dp), intent(in) :: a(:,:)
    real(dp), intent(in), optional :: scale
    integer :: i
    trace_d = sum((/ (a(i, i), i = 1, min(size(a,1), size(a,2))) /))
    if (present(scale)) trace_d = trace_d * scale
  end function trace_d

  complex(dp) function trace_c(a, scale)
    complex(dp), intent(in) :: a(:,:)
    real(dp), intent(in), optional :: scale
    integer :: i
    trace_c = (0.0_dp, 0.0_dp)
    do i = 1, min(size(a,1), size(a,2))
      trace_c = trace_c + a(i, i)
    end do
    if (present(scale)) trace_c = trace_c * scale
  end function trace_c

  real(dp) function mat_norm(a, kind_of)
    real(dp), intent(in) :: a(:,:)
    character(len=*), intent(in), optional :: kind_of
    character(len=3) :: k
    k = 'fro'
    if (present(kind_of)) k = kind_of
    select case (k)
    case ('one')
      mat_norm = maxval(sum(abs(a), dim=1))
    case ('inf')
      mat_norm = maxval(sum(abs(a), dim=2))
    case default
      mat_norm = sqrt(sum(a * a))
    end select
  end function mat_norm

  function times_matrix(x, y) result(z)
    type(matrix), intent(in) :: x, y
    type(matrix) :: z
    z%n = x%n
    z%m = y%m
    allocate(z%a(z%n, z%m))
    z%a = matmul(x%a, y%a)
  end function times_matrix

  function times_d(x, y) result(z)
    real(dp), intent(in) :: x(:,:), y(:,:)
    real(dp) :: z(size(x,1), size(y,2))
    z = matmul(x, y)
  end function times_d

  function times_c(x, y) result(z)
    complex(dp), intent(in) :: x(:,:), y(:,:)
    complex(dp) :: z(size(x,1), size(y,2))
    z = matmul(x, y)
  end function times_c

  function transpose_matrix(x) result(z)
    type(matrix), intent(in) :: x
    type(matrix) :: z
    z%n = x%m
    z%m = x%n
    allocate(z%a(z%n, z%m))
    z%a = transpose(x%a)
  end function transpose_matrix

  subroutine matrix_from_array(x, arr)
    type(matrix), intent(out) :: x
    real(dp), intent(in) :: arr(:,:)
    x%n = size(arr, 1)
    x%m = size(arr, 2)
    allocate(x%a(x%n, x%m))
    x%a = arr
  end subroutine matrix_from_array

  subroutine array_from_matrix(arr, x)
    real(dp), intent(out) :: arr(:,:)
    type(matrix), intent(in) :: x
    arr = x%a
  end subroutine array_from_matrix

  subroutine mat_fill(a, first, step)
    real(dp), intent(out) :: a(:,:)
    real(dp), intent(in), optional :: first, step
    real(dp) :: f, s
    integer :: i, j
    f = 1.0_dp
    s = 1.0_dp
    if (present(first)) f = first
    if (present(step)) s = step
    do j = 1, size(a, 2)
      do i = 1, size(a, 1)
        a(i, j) = f + s * ((j - 1) * size(a, 1) + (i - 1))
      end do
    end do
  end subroutine mat_fill

end module small_matrices
