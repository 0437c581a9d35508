! REAL values of a procedure without loops whose blocks call out and
! compute deep expressions beside the values it keeps on the x87 stack:
! it compiled for ever (FRA retried a block it could not allocate).
module fold
  implicit none
contains
  subroutine work(a, b, c, d, e, x)
    real(8), intent(inout) :: a, b, c, d, e, x
    a = (max(x, (c + 5.2)) * sqrt(abs((6.0 - x)))) - aint((max(x, (c + 5.2)) * sqrt(abs((6.0 - x)))) / 1000.0d0) * 1000.0d0
    if (a > b) then
      b = (d - sign(real(int(a), 8), min(a, e))) - aint((d - sign(real(int(a), 8), min(a, e))) / 1000.0d0) * 1000.0d0
    else
      b = b + aint(a * 0.5d0) * e
    end if
    d = d * 0.5d0 + aint(c)
  end subroutine
end module
program fra_calls_between_blocks
  use fold
  implicit none
  real(8) :: a, b, c, d, e, x
  integer :: i
  a = 1.5d0; b = 2.25d0; c = -5.0d0; d = 2.75d0; e = 0.5d0; x = 1.0d0
  do i = 1, 4
    call work(a, b, c, d, e, x)
    print '(6f14.3)', a, b, c, d, e, x
  end do
end program
