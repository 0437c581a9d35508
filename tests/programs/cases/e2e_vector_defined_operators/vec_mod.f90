module vectors
  implicit none
  private
  public :: vec, operator(+), operator(*), operator(.dot.), assignment(=), norm, stats, reset, &
            scaled, apply_all, counter
  type vec
    real :: x = 0.0, y = 0.0, z = 0.0
  end type vec
  type stats
    integer :: n = -1
    real :: total = 100.0
    real :: hist(3) = (/ 1.0, 2.0, 3.0 /)
  end type stats
  interface operator(+)
    module procedure add
  end interface
  interface operator(*)
    module procedure scale_left, scale_right
  end interface
  interface operator(.dot.)
    module procedure dot
  end interface
  interface assignment(=)
    module procedure from_array
  end interface
  integer, save :: counter = 0
contains
  elemental function add(a, b) result(c)
    type(vec), intent(in) :: a, b
    type(vec) :: c
    c = vec(a%x + b%x, a%y + b%y, a%z + b%z)
  end function add
  elemental function scale_left(s, a) result(c)
    real, intent(in) :: s
    type(vec), intent(in) :: a
    type(vec) :: c
    c = vec(s * a%x, s * a%y, s * a%z)
  end function scale_left
  elemental function scale_right(a, s) result(c)
    type(vec), intent(in) :: a
    real, intent(in) :: s
    type(vec) :: c
    c = s * a
  end function scale_right
  pure real function dot(a, b)
    type(vec), intent(in) :: a, b
    dot = a%x * b%x + a%y * b%y + a%z * b%z
  end function dot
  elemental real function norm(a)
    type(vec), intent(in) :: a
    norm = sqrt(a .dot. a)
  end function norm
  subroutine from_array(v, r)
    type(vec), intent(out) :: v
    real, intent(in) :: r(3)
    v%x = r(1); v%y = r(2); v%z = r(3)
    counter = counter + 1
  end subroutine from_array
  subroutine reset(s, values)
    type(stats), intent(out) :: s
    real, intent(in), optional :: values(:)
    if (present(values)) then
      s%n = size(values)
      s%total = sum(values)
    end if
  end subroutine reset
  function scaled(v, f) result(w)
    type(vec), intent(in) :: v(:)
    real, intent(in), optional :: f
    type(vec) :: w(size(v))
    if (present(f)) then
      w = f * v
    else
      w = v
    end if
  end function scaled
  subroutine apply_all(v, fn)
    type(vec), intent(inout) :: v(:)
    interface
      real function fn(a)
        real, intent(in) :: a
      end function fn
    end interface
    integer :: k
    do k = 1, size(v)
      v(k) = vec(fn(v(k)%x), fn(v(k)%y), fn(v(k)%z))
    end do
  end subroutine apply_all
end module vectors
