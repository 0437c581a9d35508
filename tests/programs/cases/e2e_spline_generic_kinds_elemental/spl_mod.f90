module cubic_spline
  implicit none
  integer, parameter :: sp = kind(1.0), dp = kind(1.0d0)
  type spline4
    integer :: n = 0
    real(sp), pointer :: x(:) => null(), y(:) => null(), m(:) => null()
  end type
  type spline8
    integer :: n = 0
    real(dp), pointer :: x(:) => null(), y(:) => null(), m(:) => null()
  end type
  interface build
    module procedure build4, build8
  end interface
  interface tridiag
    module procedure tridiag4, tridiag8
  end interface
  interface seval
    module procedure seval4, seval8
  end interface
contains
  subroutine tridiag8(a, b, c, d)
    real(dp), intent(in) :: a(:), c(:)
    real(dp), intent(inout) :: b(:), d(:)
    integer :: i, n
    real(dp) :: w
    n = size(b)
    do i = 2, n
      w = a(i) / b(i-1)
      b(i) = b(i) - w*c(i-1)
      d(i) = d(i) - w*d(i-1)
    end do
    d(n) = d(n) / b(n)
    do i = n-1, 1, -1
      d(i) = (d(i) - c(i)*d(i+1)) / b(i)
    end do
  end subroutine
  subroutine tridiag4(a, b, c, d)
    real(sp), intent(in) :: a(:), c(:)
    real(sp), intent(inout) :: b(:), d(:)
    integer :: i, n
    real(sp) :: w
    n = size(b)
    do i = 2, n
      w = a(i) / b(i-1)
      b(i) = b(i) - w*c(i-1)
      d(i) = d(i) - w*d(i-1)
    end do
    d(n) = d(n) / b(n)
    do i = n-1, 1, -1
      d(i) = (d(i) - c(i)*d(i+1)) / b(i)
    end do
  end subroutine
  subroutine build8(s, x, y)
    type(spline8), intent(inout) :: s
    real(dp), intent(in) :: x(:), y(:)
    real(dp), dimension(size(x)) :: a, b, c, d, h
    integer :: n
    n = size(x)
    s%n = n
    allocate(s%x(n), s%y(n), s%m(n))
    s%x = x; s%y = y
    h = 0; h(1:n-1) = x(2:n) - x(1:n-1)
    a = 0; c = 0; b = 1; d = 0          ! natural ends
    a(2:n-1) = h(1:n-2)
    b(2:n-1) = 2*(h(1:n-2) + h(2:n-1))
    c(2:n-1) = h(2:n-1)
    d(2:n-1) = 6*((y(3:n)-y(2:n-1))/h(2:n-1) - (y(2:n-1)-y(1:n-2))/h(1:n-2))
    call tridiag(a, b, c, d)
    s%m = d
  end subroutine
  subroutine build4(s, x, y)
    type(spline4), intent(inout) :: s
    real(sp), intent(in) :: x(:), y(:)
    real(sp), dimension(size(x)) :: a, b, c, d, h
    integer :: n
    n = size(x)
    s%n = n
    allocate(s%x(n), s%y(n), s%m(n))
    s%x = x; s%y = y
    h = 0; h(1:n-1) = x(2:n) - x(1:n-1)
    a = 0; c = 0; b = 1; d = 0
    a(2:n-1) = h(1:n-2)
    b(2:n-1) = 2*(h(1:n-2) + h(2:n-1))
    c(2:n-1) = h(2:n-1)
    d(2:n-1) = 6*((y(3:n)-y(2:n-1))/h(2:n-1) - (y(2:n-1)-y(1:n-2))/h(1:n-2))
    call tridiag(a, b, c, d)
    s%m = d
  end subroutine
  elemental real(dp) function seval8(s, t) result(v)
    type(spline8), intent(in) :: s
    real(dp), intent(in) :: t
    integer :: lo, hi, mid
    real(dp) :: h, p, q
    lo = 1; hi = s%n
    do while (hi - lo > 1)
      mid = (lo + hi) / 2
      if (s%x(mid) > t) then
        hi = mid
      else
        lo = mid
      end if
    end do
    h = s%x(hi) - s%x(lo)
    p = (s%x(hi) - t) / h; q = (t - s%x(lo)) / h
    v = p*s%y(lo) + q*s%y(hi) + ((p**3 - p)*s%m(lo) + (q**3 - q)*s%m(hi)) * h*h / 6
  end function
  elemental real(sp) function seval4(s, t) result(v)
    type(spline4), intent(in) :: s
    real(sp), intent(in) :: t
    integer :: lo, hi, mid
    real(sp) :: h, p, q
    lo = 1; hi = s%n
    do while (hi - lo > 1)
      mid = (lo + hi) / 2
      if (s%x(mid) > t) then
        hi = mid
      else
        lo = mid
      end if
    end do
    h = s%x(hi) - s%x(lo)
    p = (s%x(hi) - t) / h; q = (t - s%x(lo)) / h
    v = p*s%y(lo) + q*s%y(hi) + ((p**3 - p)*s%m(lo) + (q**3 - q)*s%m(hi)) * h*h / 6
  end function
end module
