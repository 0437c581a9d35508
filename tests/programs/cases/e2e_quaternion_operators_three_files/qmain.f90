program attitude
  use quat_rotations
  implicit none
  real(rk), parameter :: pi = 3.14159265358979323846_rk
  type(quaternion) :: q, qs(4), acc, ident
  real(rk) :: v(3), e(3), arr(4), ex(3), ey(3)
  integer :: k
  ex = (/ 1.0_rk, 0.0_rk, 0.0_rk /)
  ey = (/ 0.0_rk, 1.0_rk, 0.0_rk /)
  q = axis_angle((/ 0.0_rk, 0.0_rk, 1.0_rk /), pi / 2)
  v = q .rot. ex
  call clean(v)
  write (*, '(a,3f8.4)') 'z90 of ex', v
  write (*, '(a,3f8.4)') 'ex x ey  ', ex .cross. ey
  e = ex .cross. (q .rot. ex)
  call clean(e)
  write (*, '(a,3f8.4)') 'ex x rot ', e
  do k = 1, 4
    qs(k) = axis_angle((/ 1.0_rk, real(k, rk), 0.5_rk /), pi * k / 7)
  end do
  write (*, '(a,l2)') 'unit', unit_error(qs) < 1.0e-12_rk
  acc = ident
  do k = 1, 4
    acc = acc * qs(k)
  end do
  acc = acc * conj(qs(4)) * conj(qs(3)) * conj(qs(2)) * conj(qs(1))
  arr = acc - ident
  write (*, '(a,l2)') 'undo gives identity', maxval(abs(arr)) < 1.0e-12_rk
  arr = 2.0_rk * qs(1) + qs(1) * (-1.0_rk) - qs(1)
  write (*, '(a,l2)') 'linear combination zero', all(abs(arr) < 1.0e-14_rk)
  qs = qs * conj(qs)
  arr = qs(3)
  call clean(arr)
  write (*, '(a,4f8.4)') 'q*conj(q)', arr
  write (*, '(a,4f8.4)') 'abs elemental', abs(qs)
  q = axis_angle(ey, pi)
  v = q .rot. (q .rot. ex)
  call clean(v)
  write (*, '(a,3f8.4)') 'two half-turns', v
  arr = ident
  write (*, '(a,4f5.1)') 'default ident', arr
contains
  subroutine clean(a)
    real(rk), intent(inout) :: a(:)
    where (abs(a) < 1.0e-12_rk) a = 0.0_rk
  end subroutine clean
end program attitude
