! A small matrix kit: products over REAL(4), REAL(8) and COMPLEX written
! with hand loops, a defined operator .x., and a wrapped matrix type with
! its own assignment.
module matkit
  implicit none
  private
  integer, parameter, public :: sp = kind(1.0), dp = kind(1.0d0)

  type, public :: dmat
    integer :: n = 0, m = 0
    real(dp), pointer :: a(:,:) => null()
  end type dmat

  public :: mm, operator(.x.), assignment(=), trace, fill, frob

  interface mm
    module procedure mm_s, mm_d, mm_c
  end interface
  interface operator(.x.)
    module procedure mm_s, mm_d, mm_c, mm_dmat
  end interface
  interface assignment(=)
    module procedure from_array, to_array
  end interface
  interface trace
    module procedure trace_s, trace_d, trace_c
  end interface
  interface fill
    module procedure fill_d, fill_c
  end interface

contains

  function mm_s(a, b) result(c)
    real(sp), intent(in) :: a(:,:), b(:,:)
    real(sp) :: c(size(a, 1), size(b, 2))
    integer :: i, j, k
    c = 0.0_sp
    do j = 1, size(b, 2)
      do k = 1, size(a, 2)
        do i = 1, size(a, 1)
          c(i, j) = c(i, j) + a(i, k) * b(k, j)
        end do
      end do
    end do
  end function mm_s

  function mm_d(a, b) result(c)
    real(dp), intent(in) :: a(:,:), b(:,:)
    real(dp) :: c(size(a, 1), size(b, 2))
    integer :: i, j
    do j = 1, size(b, 2)
      do i = 1, size(a, 1)
        c(i, j) = dot_product(a(i, :), b(:, j))
      end do
    end do
  end function mm_d

  function mm_c(a, b) result(c)
    complex, intent(in) :: a(:,:), b(:,:)
    complex :: c(size(a, 1), size(b, 2))
    integer :: i, j
    do j = 1, size(b, 2)
      do i = 1, size(a, 1)
        c(i, j) = sum(a(i, :) * b(:, j))
      end do
    end do
  end function mm_c

  function mm_dmat(x, y) result(z)
    type(dmat), intent(in) :: x, y
    type(dmat) :: z
    z = mm_d(x%a, y%a)
  end function mm_dmat

  subroutine from_array(z, a)
    type(dmat), intent(inout) :: z
    real(dp), intent(in) :: a(:,:)
    if (associated(z%a)) deallocate(z%a)
    z%n = size(a, 1)
    z%m = size(a, 2)
    allocate(z%a(z%n, z%m))
    z%a = a
  end subroutine from_array

  subroutine to_array(a, z)
    real(dp), intent(out) :: a(:,:)
    type(dmat), intent(in) :: z
    a = z%a
  end subroutine to_array

  real(sp) function trace_s(a) result(t)
    real(sp), intent(in) :: a(:,:)
    integer :: i
    t = 0.0_sp
    do i = 1, min(size(a, 1), size(a, 2))
      t = t + a(i, i)
    end do
  end function trace_s

  real(dp) function trace_d(a) result(t)
    real(dp), intent(in) :: a(:,:)
    integer :: i
    t = sum((/ (a(i, i), i = 1, min(size(a, 1), size(a, 2))) /))
  end function trace_d

  complex function trace_c(a) result(t)
    complex, intent(in) :: a(:,:)
    integer :: i
    t = (0.0, 0.0)
    do i = 1, min(size(a, 1), size(a, 2))
      t = t + a(i, i)
    end do
  end function trace_c

  ! a(i,j) = scale * (i + shift*j); defaults scale 1, shift 10.
  subroutine fill_d(a, scale, shift)
    real(dp), intent(out) :: a(:,:)
    real(dp), intent(in), optional :: scale
    integer, intent(in), optional :: shift
    real(dp) :: s
    integer :: i, j, k
    s = 1.0_dp
    k = 10
    if (present(scale)) s = scale
    if (present(shift)) k = shift
    forall (i = 1:size(a, 1), j = 1:size(a, 2)) a(i, j) = s * real(i + k * j, dp)
  end subroutine fill_d

  subroutine fill_c(a, shift)
    complex, intent(out) :: a(:,:)
    integer, intent(in), optional :: shift
    integer :: i, j, k
    k = 1
    if (present(shift)) k = shift
    do j = 1, size(a, 2)
      do i = 1, size(a, 1)
        a(i, j) = cmplx(i, k * (j - i))
      end do
    end do
  end subroutine fill_c

  real(dp) function frob(a)
    real(dp), intent(in) :: a(:,:)
    frob = sqrt(sum(a**2))
  end function frob
end module matkit
