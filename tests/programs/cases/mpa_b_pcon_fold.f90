! Constant folding and local algebra that must keep every value: REAL
! division by 3.0, x*0, x-x and x+0.0 with NaN, infinite and signed-zero
! operands, INTEGER negations, constant chains and masked tests.
real function rkeep(x)
  real :: x
  rkeep = x
end function

integer function ikeep(i)
  integer :: i
  ikeep = i
end function


program mpa_b_pcon_fold
  implicit none
  real :: rkeep
  integer :: ikeep
  real :: x, inf, nzero, y
  integer :: i, t, k
  integer(8) :: i8
  logical :: a, b, c
  x = rkeep(7.0)
  inf = rkeep(huge(1.0)) * rkeep(2.0)
  nzero = rkeep(-1.0) / inf
  write (*, '(a, es16.8)') 'x/3.0      ', x / 3.0
  write (*, '(a, es16.8)') 'x/4.0      ', x / 4.0
  write (*, '(a, es16.8)') 'sqrt(exp)  ', sqrt(exp(x))
  y = inf * 0.0
  write (*, '(a, z9.8)') 'inf*0      ', transfer(y, 0)
  y = rkeep(-1.0) * 0.0
  write (*, '(a, z9.8)') '-1*0       ', transfer(y, 0)
  y = inf - inf
  write (*, '(a, z9.8)') 'inf-inf    ', transfer(y, 0)
  y = nzero + 0.0
  write (*, '(a, z9.8)') '-0+0       ', transfer(y, 0)
  y = 0.0 + nzero
  write (*, '(a, z9.8)') '0+(-0)     ', transfer(y, 0)
  y = nzero - 0.0
  write (*, '(a, z9.8)') '-0-0       ', transfer(y, 0)
  y = nzero * 1.0
  write (*, '(a, z9.8)') '-0*1       ', transfer(y, 0)
  i = ikeep(123)
  i8 = int(ikeep(-5), 8)
  write (*, '(a, i6)') 'i*(-1)     ', i * (-1)
  write (*, '(a, i6)') 'i/(-1)     ', i / (-1)
  write (*, '(a, i6)') 'i8*(-1)    ', i8 * (-1_8)
  write (*, '(a, i6)') '(i+3)+5    ', (i + 3) + 5
  write (*, '(a, i6)') '(i-3)-5    ', (i - 3) - 5
  write (*, '(a, i6)') '(i*3)*5    ', (i * 3) * 5
  write (*, '(a, i6)') 'i-i        ', i - i
  t = ikeep(-huge(t) - 1)
  write (*, '(a, 2l2)') 'i<min      ', t < -huge(t) - 1, t <= -huge(t) - 1
  do k = 1, 3
    t = iand(ikeep(k + 4), 3)
    if (t .ne. 4) then
      write (*, '(a, i3)') 'masked     ', t
    end if
    if (iand(ikeep(k), 7) .ne. 2) write (*, '(a, i3)') 'maybe      ', k
  end do
  a = ikeep(1) == 1
  b = ikeep(2) == 3
  c = (a .and. b) .and. b
  write (*, '(a, 2l2)') 'and chain  ', c, (a .or. b) .or. b
end program
