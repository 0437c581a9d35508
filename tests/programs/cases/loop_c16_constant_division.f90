! COMPLEX(16) divisions by constants in a loop under -Keval, which makes
! them REAL(16) arithmetic on the parts with folded constants.
program loop_c16_constant_division
  implicit none
  integer, parameter :: q = selected_real_kind(30)
  complex(q) :: x(3), z(3), w(3)
  integer :: i
  x = (/ (25.0_q, 50.0_q), (3.0_q, 4.0_q), (-7.0_q, 1.0_q) /)
  do i = 1, 3
    z(i) = x(i) / (3.0_q, 4.0_q)
    w(i) = x(i) / (0.5_q, -2.0_q)
  end do
  do i = 1, 3
    print '(4f16.10)', z(i), w(i)
  end do
end program loop_c16_constant_division
