program cx
  implicit none
  integer, parameter :: dp = kind(1d0)
  complex(dp) :: a(3, 3), v(3), w(3), z
  complex :: s(4)
  complex(16) :: q
  integer :: i, j
  do j = 1, 3
    do i = 1, 3
      a(i, j) = cmplx(i + j, i - j, dp)
    end do
  end do
  v = (/ (1.0_dp, 0.5_dp), (0.0_dp, -1.0_dp), (2.0_dp, 2.0_dp) /)
  w = matmul(a, v)
  write(*,'(3(2f9.3,2x))') w
  write(*,'(2f10.4)') dot_product(v, w), dot_product(w, v)
  write(*,'(2f10.4)') sum(a), product(v)
  write(*,'(3(2f8.3,1x))') matmul(transpose(a), conjg(v))
  z = (1.0_dp, 1.0_dp) ** (0.5_dp, 0.25_dp)
  write(*,'(2es20.12)') z
  write(*,'(2f12.8)') exp(log((2.0_dp, -3.0_dp))), sqrt((-1.0_dp, 0.0_dp))
  write(*,'(2f12.8)') sin((1.0_dp, 1.0_dp)), cos((0.5_dp, -2.0_dp))
  s = (/ (cmplx(real(i), -real(i) / 2), i = 1, 4) /)
  write(*,'(4(f6.2,sp,f6.2,"i",ss,1x))') s
  write(*,'(f8.3,f8.3,l2)') abs(s(4)), aimag(s(3)), any(s == (3.0, -1.5))
  q = (1.0_16, 2.0_16) / (3.0_16, -4.0_16)
  write(*,'(2f36.30)') q
  write(*,'(2f12.6)') cmplx(maxval(real(a)), minval(aimag(a)), dp)
  write(*,'(3f8.3)') real(a(2, :)), aimag(a(:, 3))
  write(*,'(3f10.4)') v(2) ** 3, real((2.0_dp, 0.0_dp) ** (-2))
end program cx
