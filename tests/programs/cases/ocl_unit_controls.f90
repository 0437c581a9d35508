! Whole-unit optimization-control lines (evaluation order, pre-execution,
! reciprocals, parallel state) and operand patterns that name variables and
! procedures leave the results as they are.
!ocl noeval, preex, frecipro, reduction
program ocl_unit_controls
  implicit none
  integer, parameter :: n = 16
  integer :: i, acount, total
  real :: avals(n), bvals(n), s
!ocl noalias(a*, b?vals), independent(add*), temp(i, zz*)
  do i = 1, n
    avals(i) = real(i)
    bvals(i) = real(2 * i)
  end do
  acount = 0
  total = 0
  s = 0.0
  do i = 1, n
    if (avals(i) > 0.0) s = s + bvals(i) / 4.0
    acount = acount + 1
  end do
  call add_one(total)
  call add_two(total)
  call inner
  print '(f8.2, 2i4)', s, acount, total
contains
  subroutine inner
    integer :: k
!ocl eval, noalias(?count, k)
    do k = 1, 3
      acount = acount + k
    end do
    print '(i4)', acount
  end subroutine
end program
!ocl noeval, nopreex
subroutine add_one(t)
  integer :: t
  t = t + 1
end subroutine
subroutine add_two(t)
  integer :: t
  integer :: shared_part
  common /shared/ shared_part
!ocl safe(shared*)
  t = t + 2
end subroutine
