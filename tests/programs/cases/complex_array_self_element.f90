! COMPLEX array assignments whose right side divides or raises a COMPLEX
! array expression by a value read from an element of the target itself:
! each element is computed from the old values (the phase normalisation of
! an eigenvector, v = v * conjg(v(1)) / abs(v(1)), among them).
program complex_array_self_element
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  complex(dp) :: v(4), w(2, 3)
  complex :: s(3)
  integer :: i, j
  v = (/ (1.0_dp, 2.0_dp), (3.0_dp, 0.0_dp), (0.0_dp, 1.0_dp), (-1.0_dp, 1.0_dp) /)
  v = v * conjg(v(1)) / abs(v(1))
  write(*,'(8f9.5)') v + (1.0e-9_dp, 1.0e-9_dp)
  v = (v + v(2)) / v(3)
  write(*,'(8f9.5)') v + (1.0e-9_dp, 1.0e-9_dp)
  v = (v * v(4)) ** 2
  write(*,'(8f9.5)') v + (1.0e-9_dp, 1.0e-9_dp)
  v = (v - v(1)) ** 0.5_dp
  write(*,'(8f9.5)') v + (1.0e-9_dp, 1.0e-9_dp)
  v(2:4) = (v(1:3) * 2) / v(2)
  write(*,'(8f9.5)') v + (1.0e-9_dp, 1.0e-9_dp)
  forall (i = 1:2, j = 1:3) w(i, j) = cmplx(i, j, dp)
  w = (w * 2) / w(2, 3) + w(1, 1)
  write(*,'(6f9.5)') w
  w(:, 1) = (w(:, 1) + w(2, 1)) ** 2 / abs(w(1, 1))
  write(*,'(6f9.5)') w(:, 1)
  s = (/ (1.0, -1.0), (2.0, 0.5), (0.0, 3.0) /)
  s = s * s(3) / abs(s(3))
  write(*,'(6f9.5)') s
end program
