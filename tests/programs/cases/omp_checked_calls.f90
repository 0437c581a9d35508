! Checked calls from every thread of a team: the subscript, shape,
! undefined-value and argument checks of each thread keep their own
! state, so checks running at once are neither refused as nested calls
! nor made against another thread's call.
program omp_checked_calls
  implicit none
  type holder
    integer :: v(8)
  end type holder
  integer, external :: total_of
  integer :: i, j, total
  integer :: a(8), b(8)
  type(holder) :: h(4000)
  total = 0
!$omp parallel do private(a, b, j) reduction(+:total)
  do i = 1, 4000
    call fill(a, 8, i)
    call fill(h(i)%v, 8, i + 1)
    b(1:8) = a(1:8) + h(i)%v(1:8)
    do j = 1, 8
      b(j) = b(j) - h(i)%v(j)
    end do
    total = total + total_of(b, 8)
    call count_up(total, b(8) - a(8))
  end do
!$omp end parallel do
  print '(a, i8)', 'total', total
end program omp_checked_calls

subroutine fill(a, n, k)
  implicit none
  integer, intent(in) :: n, k
  integer, intent(out) :: a(n)
  integer :: j
  do j = 1, n
    a(j) = mod(k * j, 7) + j
  end do
end subroutine fill

integer function total_of(a, n)
  implicit none
  integer, intent(in) :: n
  integer, intent(in) :: a(n)
  integer :: j
  total_of = 0
  do j = 1, n
    total_of = total_of + a(j)
  end do
end function total_of

subroutine count_up(total, d)
  implicit none
  integer, intent(inout) :: total
  integer, intent(in) :: d
  total = total + 1 + d
end subroutine count_up
