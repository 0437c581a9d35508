program user_num_intconv
  implicit none
  integer, parameter :: dp = kind(1.0d0), qp = selected_real_kind(30)
  integer, parameter :: i8 = selected_int_kind(18)
  real(dp) :: x(10)
  real(qp) :: q(6)
  real :: s(5)
  integer(i8) :: k
  integer :: i
  x = (/ 2.5_dp, -2.5_dp, 3.5_dp, -3.5_dp, 1.0e15_dp + 0.5_dp, -1.0e15_dp - 0.5_dp, &
         9.0e18_dp, -9.0e18_dp, 4294967296.75_dp, -4294967296.25_dp /)
  do i = 1, size(x)
    write (*, '(f24.2, 4i21)') x(i), int(x(i), kind=8), nint(x(i), kind=8), &
      floor(x(i), kind=8), ceiling(x(i), kind=8)
  end do
  q = (/ 12345678901234567.5_qp, -12345678901234567.5_qp, 0.75_qp, -0.75_qp, &
         2.0_qp**62 + 0.5_qp, -(2.0_qp**62) - 0.5_qp /)
  do i = 1, size(q)
    write (*, '(f26.2, 4i21)') q(i), int(q(i), kind=8), nint(q(i), kind=8), &
      floor(q(i), kind=8), ceiling(q(i), kind=8)
  end do
  s = (/ 1.5, -1.5, 16777216.0, -0.25, 1.0e10 /)
  do i = 1, size(s)
    write (*, '(f16.2, 4i14)') s(i), int(s(i), kind=8), nint(s(i), kind=8), &
      floor(s(i), kind=8), ceiling(s(i), kind=8)
  end do
  ! default kind results
  write (*, '(8i6)') int(-7.9_dp), nint(-7.5_dp), floor(-7.1_dp), ceiling(-7.9_dp), &
    int(7.9_qp), nint(7.5_qp), floor(7.1_qp), ceiling(7.1_qp)
  ! INT of large INTEGER(8) arithmetic
  k = 3000000000_i8 * 3_i8
  write (*, '(i22, i22)') k, int(real(k, dp) / 7.0_dp, kind=8)
  write (*, '(i22)') kind(nint(1.0_dp, kind=8)), kind(floor(1.0_qp, 8))
  ! DNINT/ANINT avoided; NINT with kind 4 and 1,2
  write (*, '(3i6)') nint(126.6_dp, kind=1), nint(-32000.4_dp, kind=2), nint(99.5, kind=4)
  write (*, '(i22)') huge(k), -huge(k) - 1_i8
end program
