module swe_flux
  use swe_state
  implicit none
  private
  public :: physical_flux, rusanov, hll, max_speed
contains
  function physical_flux(q) result(f)
    type(cell), intent(in) :: q
    real(dp) :: f(2)
    real(dp) :: u
    u = velocity(q)
    f(1) = q%hu
    f(2) = q%hu * u + 0.5_dp * grav * q%h**2
  end function physical_flux
  real(dp) function max_speed(q)
    type(cell), intent(in) :: q
    max_speed = abs(velocity(q)) + sqrt(grav * q%h)
  end function max_speed
  function rusanov(ql, qr) result(f)
    type(cell), intent(in) :: ql, qr
    real(dp) :: f(2)
    real(dp) :: s
    s = max(max_speed(ql), max_speed(qr))
    f = 0.5_dp * (physical_flux(ql) + physical_flux(qr)) &
        - 0.5_dp * s * (/ qr%h - ql%h, qr%hu - ql%hu /)
  end function rusanov
  function hll(ql, qr) result(f)
    type(cell), intent(in) :: ql, qr
    real(dp) :: f(2)
    real(dp) :: sl, sr, cl, cr, fl(2), fr(2)
    cl = sqrt(grav * ql%h); cr = sqrt(grav * qr%h)
    sl = min(velocity(ql) - cl, velocity(qr) - cr)
    sr = max(velocity(ql) + cl, velocity(qr) + cr)
    fl = physical_flux(ql); fr = physical_flux(qr)
    if (sl >= 0.0_dp) then
      f = fl
    else if (sr <= 0.0_dp) then
      f = fr
    else
      f = (sr * fl - sl * fr + sl * sr * (/ qr%h - ql%h, qr%hu - ql%hu /)) / (sr - sl)
    end if
  end function hll
end module swe_flux
