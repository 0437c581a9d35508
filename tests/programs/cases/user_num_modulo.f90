program user_num_modulo
  implicit none
  integer, parameter :: dp = kind(1.0d0), qp = selected_real_kind(30)
  real(dp) :: a(6), p(4)
  real(qp) :: aq(4), pq(3)
  real :: a4(4), p4(2)
  integer :: i, j
  integer(8) :: ia(4), ip(2)
  a = (/ 7.5_dp, -7.5_dp, 0.3_dp, -0.3_dp, 1.0e10_dp + 0.75_dp, -123.456_dp /)
  p = (/ 2.0_dp, -2.0_dp, 0.1_dp, -3.25_dp /)
  do i = 1, size(a)
    do j = 1, size(p)
      write (*, '(2f14.4, 2es24.15)') a(i), p(j), mod(a(i), p(j)), modulo(a(i), p(j))
    end do
  end do
  aq = (/ 10.0_qp, -10.0_qp, 1.0_qp / 3.0_qp, -1.0e20_qp - 0.5_qp /)
  pq = (/ 3.0_qp, -3.0_qp, 0.7_qp /)
  do i = 1, size(aq)
    do j = 1, size(pq)
      write (*, '(2es14.5, 2f40.30)') aq(i), pq(j), mod(aq(i), pq(j)), modulo(aq(i), pq(j))
    end do
  end do
  a4 = (/ 5.5, -5.5, 17.0, -17.0 /)
  p4 = (/ 4.0, -4.0 /)
  do i = 1, size(a4)
    write (*, '(f6.1, 4f8.2)') a4(i), (mod(a4(i), p4(j)), modulo(a4(i), p4(j)), j = 1, 2)
  end do
  ia = (/ 17_8, -17_8, 10000000000_8, -10000000001_8 /)
  ip = (/ 5_8, -5_8 /)
  do i = 1, size(ia)
    write (*, '(i14, 4i5)') ia(i), (mod(ia(i), ip(j)), modulo(ia(i), ip(j)), j = 1, 2)
  end do
  ! in expressions: angle wrapping into [0, 360)
  do i = -3, 3
    write (*, '(i3, f10.3, f10.3)') i, modulo(i * 250.5_dp, 360.0_dp), &
      modulo(real(i, dp) * 250.5_dp - 180.0_dp, 360.0_dp) - 180.0_dp
  end do
  write (*, '(f10.4, f10.4)') modulo(-1.0_dp, 1.0e30_dp) + 1.0_dp, mod(-1.0_dp, 1.0e30_dp)
end program
