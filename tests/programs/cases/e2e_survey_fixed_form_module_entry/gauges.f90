! Calibration constants shared by the legacy survey routines.
module gauges
  implicit none
  integer, parameter :: ngauge = 5
  real :: offset(ngauge) = (/ 0.5, -0.25, 0.0, 1.125, -2.0 /)
  real :: gain = 1.0
  character(len=6) :: unitname = 'metres'
contains
  real function calibrate(raw, k)
    real, intent(in) :: raw
    integer, intent(in) :: k
    calibrate = gain * raw + offset(k)
  end function calibrate
end module gauges
