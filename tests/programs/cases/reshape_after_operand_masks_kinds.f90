! RESHAPE as the later operand of a WHERE mask, of INTEGER and LOGICAL
! operations, beside an array in a constructor and as an actual argument.
program rs5
  implicit none
  real :: a(4), b(4), r(4)
  integer :: i, iv(4)
  logical :: l(4)
  a = 2.5
  b = (/ 1.0, 2.0, 3.0, 4.0 /)
  iv = (/ 4, 3, 2, 1 /)
  where (a < reshape(b, (/ 4 /)))
    r = 1.0
  elsewhere
    r = 0.0
  end where
  print '(4f5.1)', r
  print '(8f5.1)', (/ a, reshape(b, (/ 4 /)) /)
  call show(a, reshape(b, (/ 4 /)))
  print "(4f5.1)", r
  l = a > 0.0 .and. reshape((/ .true., .false., .true., .false. /), (/ 4 /))
  print '(4l2)', l
  print '(4i3)', iv * 2 - reshape(iv(4:1:-1), (/ 4 /))
  r = a
  r = r - reshape(b, (/ 4 /)) * 2.0
  print '(4f5.1)', r
contains
  subroutine show(x, y)
    real, intent(in) :: x(:), y(:)
    print '(4f5.1)', x + y
  end subroutine show
end program rs5
