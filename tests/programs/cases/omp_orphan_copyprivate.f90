! COPYPRIVATE of assumed-shape dummy arrays in an orphaned SINGLE: each
! thread passes its own private array, at a stride of its own (contiguous,
! strided, reversed, a rank-2 section, assumed-length CHARACTER); the
! executing thread's elements reach every other thread's, element by
! element, the gaps between them untouched; met again and again, and
! called outside any region too.
module omp_orphan_copyprivate_work
contains
  subroutine fill(a, b, c, k)
    real, intent(inout) :: a(:)
    integer, intent(inout) :: b(0:, :)
    character(len=*), intent(inout) :: c(:)
    integer, intent(in) :: k
    integer :: i
!$omp single
    do i = 1, size(a)
      a(i) = real(10 * k + i)
    end do
    b = k
    b(0, 2) = -k
    do i = 1, size(c)
      c(i) = repeat(achar(iachar('a') + k + i), len(c))
    end do
!$omp end single copyprivate(a, b, c)
  end subroutine
end module
program omp_orphan_copyprivate
  use omp_orphan_copyprivate_work
  integer, external :: omp_get_thread_num
  real :: x(12)
  integer :: y(4, 6)
  character(len=3) :: w(5)
  integer :: t, k
  logical :: ok
  ok = .true.
!$omp parallel private(x, y, w, t, k) reduction(.and.:ok)
  t = omp_get_thread_num()
  do k = 1, 3
    x = -1.0
    y = 0
    w = '---'
    select case (mod(t, 3))
    case (0)
      call fill(x(1:12:4), y(1:2, 1:2), w(1:3), k)
      ok = ok .and. x(1) == 10 * k + 1 .and. x(5) == 10 * k + 2 .and. x(9) == 10 * k + 3
      ok = ok .and. count(x == -1.0) == 9
      ok = ok .and. y(1, 2) == -k .and. sum(y) == 2 * k
      ok = ok .and. w(2) == repeat(achar(iachar('a') + k + 2), 3) .and. w(5) == '---'
    case (1)
      call fill(x(12:10:-1), y(4:1:-3, 6:2:-4), w(5:1:-2), k)
      ok = ok .and. x(12) == 10 * k + 1 .and. x(11) == 10 * k + 2 .and. x(10) == 10 * k + 3
      ok = ok .and. count(x == -1.0) == 9
      ok = ok .and. y(4, 2) == -k .and. y(1, 6) == k .and. sum(y) == 2 * k
      ok = ok .and. w(1) == repeat(achar(iachar('a') + k + 3), 3) .and. w(2) == '---'
    case default
      call fill(x(3:5), y(2:3, 3:4), w(2:4), k)
      ok = ok .and. x(3) == 10 * k + 1 .and. x(4) == 10 * k + 2 .and. x(5) == 10 * k + 3
      ok = ok .and. count(x == -1.0) == 9
      ok = ok .and. y(2, 4) == -k .and. sum(y) == 2 * k
      ok = ok .and. w(4) == repeat(achar(iachar('a') + k + 3), 3) .and. w(1) == '---'
    end select
  end do
!$omp end parallel
  print '(L2)', ok
  x = 0.0
  y = 0
  w = 'zzz'
  call fill(x(2:6:2), y(1:2, 5:6), w(3:5), 1)
  print '(12F5.1)', x
  print '(6I3)', y(1:2, 5:6)
  print '(5(A, 1X))', w
end program
