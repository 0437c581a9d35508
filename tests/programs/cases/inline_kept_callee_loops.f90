! An external subroutine holding a DO loop, compiled before its caller and
! expanded into the caller's loop under -x-: the copy's loop is a loop of
! the caller, unrolled as the subroutine's own (8202 names its line again,
! in the caller's messages).
subroutine scale(v, n, f)
  implicit none
  integer, intent(in) :: n
  real(8), intent(inout) :: v(n)
  real(8), intent(in) :: f
  integer :: k
  do k = 1, n
    v(k) = v(k) * f + 1.0d0
  end do
end subroutine
program inline_kept_callee_loops
  implicit none
  real(8) :: a(50)
  integer :: i, j
  a = 1.0d0
  do j = 1, 3
    call scale(a, 50 - j, 0.5d0)
  end do
  print '(5f12.6)', a(1:5), a(46:50)
  do i = 1, 2
    call scale(a(i:), 7, 2.0d0)
    call scale(a, i, -1.0d0)
  end do
  print '(5f12.6)', a(1:10)
end program
