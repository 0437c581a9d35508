module quat_base
  implicit none
  integer, parameter :: rk = selected_real_kind(13)
  type quaternion
    private
    real(rk) :: w = 1.0_rk, x = 0.0_rk, y = 0.0_rk, z = 0.0_rk
  end type quaternion
  interface operator(*)
    module procedure qmul, qscale_left, qscale_right
  end interface
  interface operator(+)
    module procedure qadd
  end interface
  interface operator(-)
    module procedure qneg, qsub
  end interface
  interface abs
    module procedure qnorm
  end interface
  interface assignment(=)
    module procedure from_array, to_array
  end interface
  public
contains
  elemental function qmul(a, b) result(c)
    type(quaternion), intent(in) :: a, b
    type(quaternion) :: c
    c%w = a%w*b%w - a%x*b%x - a%y*b%y - a%z*b%z
    c%x = a%w*b%x + a%x*b%w + a%y*b%z - a%z*b%y
    c%y = a%w*b%y - a%x*b%z + a%y*b%w + a%z*b%x
    c%z = a%w*b%z + a%x*b%y - a%y*b%x + a%z*b%w
  end function qmul
  elemental function qscale_left(s, a) result(c)
    real(rk), intent(in) :: s
    type(quaternion), intent(in) :: a
    type(quaternion) :: c
    c%w = s*a%w; c%x = s*a%x; c%y = s*a%y; c%z = s*a%z
  end function qscale_left
  elemental function qscale_right(a, s) result(c)
    type(quaternion), intent(in) :: a
    real(rk), intent(in) :: s
    type(quaternion) :: c
    c = qscale_left(s, a)
  end function qscale_right
  elemental function qadd(a, b) result(c)
    type(quaternion), intent(in) :: a, b
    type(quaternion) :: c
    c%w = a%w + b%w; c%x = a%x + b%x; c%y = a%y + b%y; c%z = a%z + b%z
  end function qadd
  elemental function qneg(a) result(c)
    type(quaternion), intent(in) :: a
    type(quaternion) :: c
    c%w = -a%w; c%x = -a%x; c%y = -a%y; c%z = -a%z
  end function qneg
  elemental function qsub(a, b) result(c)
    type(quaternion), intent(in) :: a, b
    type(quaternion) :: c
    c = a + (-b)
  end function qsub
  elemental real(rk) function qnorm(a)
    type(quaternion), intent(in) :: a
    qnorm = sqrt(a%w**2 + a%x**2 + a%y**2 + a%z**2)
  end function qnorm
  subroutine from_array(q, v)
    type(quaternion), intent(out) :: q
    real(rk), intent(in) :: v(4)
    q%w = v(1); q%x = v(2); q%y = v(3); q%z = v(4)
  end subroutine from_array
  subroutine to_array(v, q)
    real(rk), intent(out) :: v(4)
    type(quaternion), intent(in) :: q
    v = (/ q%w, q%x, q%y, q%z /)
  end subroutine to_array
  elemental function conj(a) result(c)
    type(quaternion), intent(in) :: a
    type(quaternion) :: c
    c%w = a%w; c%x = -a%x; c%y = -a%y; c%z = -a%z
  end function conj
end module quat_base
