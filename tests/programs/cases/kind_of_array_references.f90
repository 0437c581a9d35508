! KIND of elemental intrinsic references to arrays, answered from the
! argument's type without evaluating it.
program main
  implicit none
  real :: x(3)
  real(8) :: d(2,2)
  real(16) :: q(4)
  integer(8) :: l(3)
  integer(2) :: s(2)
  complex(8) :: z(2)
  x = 1.5; d = 2; q = 3; l = 4; s = 5; z = (1d0, 2d0)
  write(*, '(6i4)') kind(abs(x)), kind(sqrt(d)), kind(nint(x, 8)), kind(max(l, 0_8)), kind(int(q, 2)), &
                    kind(sqrt(q))
  write(*, '(6i4)') kind(mod(s, 2_2)), kind(real(z)), kind(conjg(z)), kind(sign(x, -1.0)), &
                    kind(dble(x)), kind(aint(d))
  write(*, '(6i4)') kind(abs(x(2:3))), kind(exp(d(:, 1))), kind(ishft(l, 1)), kind(x > 1.0), &
                    kind(merge(s, s, s > 1)), kind(min(x, 2.0, x))
end program
