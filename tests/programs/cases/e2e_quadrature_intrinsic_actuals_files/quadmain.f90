module integrands
  use quad_rules, only: dp
  implicit none
contains
  function bump(x)
    real(dp) :: bump
    real(dp), intent(in) :: x
    bump = exp(-x * x)
  end function bump
end module integrands

program quadrature_table
  use quad_rules
  use integrands
  implicit none
  intrinsic dsin, dexp, sqrt, dsqrt
  type(rule_result) :: r(6)
  real(dp), parameter :: pi = 3.141592653589793_dp
  integer :: k
  r(1) = simpson(dsin, 0.0_dp, pi, 20)
  r(2) = gauss3(dsin, 0.0_dp, pi)
  r(3) = simpson(dexp, 0.0_dp, 1.0_dp, 9)
  r(4) = gauss3(dexp, 0.0_dp, 1.0_dp, panels=2)
  r(5) = gauss3(bump, -3.0_dp, 3.0_dp, 12)
  r(6) = simpson(dsqrt, 0.0_dp, 1.0_dp, 100)
  do k = 1, size(r)
    write (*, '(a12,f14.10,i5)') r(k)%rule, r(k)%value, r(k)%evaluations
  end do
  write (*, '(a,es10.2)') 'sin error simpson', abs(r(1)%value - 2.0_dp)
  write (*, '(a,l2)') 'gauss exp close', abs(r(4)%value - (exp(1.0_dp) - 1)) < 1.0e-7_dp
  write (*, '(a,l2)') 'bump near sqrt(pi)', abs(r(5)%value - sqrt(pi)) < 1.0e-4_dp
  write (*, '(a,f10.6)') 'single sqrt', single(sqrt, 0.0, 4.0)
  write (*, '(a,i4)') 'total evaluations', sum(r%evaluations)
  write (*, '(6(a,1x))') (trim(r(k)%rule), k = 1, 6)
end program quadrature_table
