! Procedures without loops whose REAL values cross their blocks (SIGN of
! a constant, DIM, MOD and MAX under a branch) keep those values on the
! x87 stack from the procedure's start to its return.
double precision function signed_scale(y, k)
  double precision :: y
  integer :: k
  signed_scale = sign(2.5d0, y)
  if (k > 0) signed_scale = signed_scale * k + sign(0.5d0, -y)
end function signed_scale

real function mixed4(a, b, k)
  real :: a, b
  integer :: k
  mixed4 = sign(3.0, a) + dim(a, b)
  if (k == 1) then
    mixed4 = mixed4 + mod(a, b)
  else if (k == 2) then
    mixed4 = mixed4 - max(a, b, 1.5)
  end if
end function mixed4

subroutine both(x, y, r, s)
  double precision :: x, y, r, s
  r = sign(1.0d0, x) * abs(y)
  s = sign(4.0d0, y) - r
  if (x > y) then
    r = r + s
  else
    s = s - r
  end if
end subroutine both

program fra_procedure_values
  implicit none
  double precision :: signed_scale, r, s
  real :: mixed4
  integer :: k
  do k = -1, 2
    print '(i3, 2f12.5)', k, signed_scale(1.25d0, k), signed_scale(-0.75d0, k)
    print '(i3, 2f12.5)', k, mixed4(2.5, 1.0, k), mixed4(-4.0, 1.5, k)
  end do
  call both(1.5d0, -2.0d0, r, s)
  print '(2f12.5)', r, s
  call both(-1.5d0, 2.0d0, r, s)
  print '(2f12.5)', r, s
end program fra_procedure_values
