! Loops whose references carry each kind of dependence: a distance of one
! iteration, references that never meet, unknown offsets, interchanged
! subscripts, coupled subscripts, a scalar sum and a call with a section.
program loop_dependences
  implicit none
  integer, parameter :: n = 40
  integer :: a(0:2*n+2), b(n, n), c(n, n), i, j, k, m
  real(8) :: x(n), s
  integer :: e(2*n)
  integer :: f(n)
  equivalence (e(1), f(1))

  ! a(i) = a(i-1) + 1: each iteration reads the previous one's result.
  a = 0
  do i = 1, n
    a(i) = a(i-1) + 1
  end do
  print '(a, 3i6)', 'forward', a(1), a(n), sum(a)

  ! a(i) = a(i+1) + 1: each iteration reads a value not yet written.
  a = 1
  do i = 1, n
    a(i) = a(i+1) + i
  end do
  print '(a, 3i6)', 'backward', a(1), a(n), sum(a)

  ! a(2i) against a(2i+1) never meet.
  a = 0
  do i = 1, n
    a(2*i) = i
    a(2*i+1) = a(2*i) + 1
  end do
  print '(a, 2i8)', 'even odd', a(2*n+1), sum(a)

  ! a(i) against a(i+m), m known only at run time.
  m = 3
  do i = 1, n - m
    a(i) = a(i+m) * 2 - i
  end do
  print '(a, 2i8)', 'offset', a(1), sum(a)

  ! b(i,j) against b(j,i).
  do j = 1, n
    do i = 1, n
      b(i, j) = i * 100 + j
    end do
  end do
  do j = 1, n
    do i = 1, n
      c(i, j) = b(j, i) - b(i, j)
    end do
  end do
  print '(a, 2i8)', 'transpose', c(2, 5), sum(abs(c))

  ! b(i,j) = b(i-1,j+1): "+ -" across the nest.
  do i = 2, n
    do j = 1, n - 1
      b(i, j) = b(i-1, j+1) + 1
    end do
  end do
  print '(a, 2i10)', 'skewed', b(n, 1), sum(b)

  ! Coupled subscripts: b(i,i) against b(i-1,i).
  do i = 2, n
    b(i, i) = b(i-1, i) + b(i, i)
  end do
  print '(a, 2i10)', 'diagonal', b(n, n), sum(b)

  ! Constant subscripts and a scalar sum.
  s = 0
  do i = 1, n
    x(i) = 1.0d0 / i
    a(3) = a(3) + 1
    s = s + x(i)
  end do
  print '(a, i6, f14.10)', 'scalar', a(3), s

  ! A call with a section of the array the loop writes.
  do k = 1, 3
    do i = 1, n
      a(i) = i + k
    end do
    call bump(a(1:n:2), (n + 1) / 2)
  end do
  print '(a, 2i8)', 'section', a(1), sum(a(1:n))

  ! EQUIVALENCE: f overlaps the first half of e.
  e = 0
  do i = 1, n
    e(i + 1) = i
    f(i) = f(i) + e(i)
  end do
  print '(a, 2i8)', 'equivalence', f(n), sum(e)

contains

  subroutine bump(v, count)
    integer, intent(in) :: count
    integer, intent(inout) :: v(count)
    v = v * 2
  end subroutine bump

end program loop_dependences
