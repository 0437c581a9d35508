module quat_rotations
  use quat_base, only: quaternion, rk, operator(*), operator(+), operator(-), abs, &
                       assignment(=), conj, qnorm_renamed => qnorm
  implicit none
  interface operator(.rot.)
    module procedure rotate_vec
  end interface
  interface operator(.cross.)
    module procedure cross3
  end interface
contains
  function axis_angle(axis, angle) result(q)
    real(rk), intent(in) :: axis(3), angle
    type(quaternion) :: q
    real(rk) :: u(3)
    u = axis / sqrt(sum(axis**2))
    q = (/ cos(angle/2), sin(angle/2) * u /)
  end function axis_angle
  function rotate_vec(q, v) result(r)
    type(quaternion), intent(in) :: q
    real(rk), intent(in) :: v(3)
    real(rk) :: r(3), t(4)
    type(quaternion) :: p
    p = (/ 0.0_rk, v /)
    p = q * p * conj(q)
    t = p
    r = t(2:4)
  end function rotate_vec
  function cross3(a, b) result(c)
    real(rk), intent(in) :: a(3), b(3)
    real(rk) :: c(3)
    c = (/ a(2)*b(3) - a(3)*b(2), a(3)*b(1) - a(1)*b(3), a(1)*b(2) - a(2)*b(1) /)
  end function cross3
  real(rk) function unit_error(q)
    type(quaternion), intent(in) :: q(:)
    unit_error = maxval(abs(qnorm_renamed(q) - 1.0_rk))
  end function unit_error
end module quat_rotations
