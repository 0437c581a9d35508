! Locals that become register values and locals that must stay in memory:
! passed by reference, EQUIVALENCEd, in COMMON, named by an internal
! procedure, live across calls. The optimized code sits in subroutines
! without run-time calls.
module rv_data
  implicit none
  integer :: hits = 0
end module rv_data

subroutine bump(k)
  integer k
  k = k + 10
end subroutine bump

subroutine touch(n)
  use rv_data
  integer n
  hits = hits + n
end subroutine touch

subroutine sums(x, n, total, squares, flips)
  integer n, x(n), total, squares, flips
  integer i, k, m
  logical up
  k = 0
  m = 0
  flips = 0
  up = .true.
  do i = 1, n
    k = k + x(i)
    m = m + x(i) * x(i)
    if (up .neqv. (x(i) > 0)) flips = flips + 1
    up = x(i) > 0
  end do
  total = k
  squares = m
end subroutine sums

subroutine across_calls(n, r)
  integer n, r
  integer k, j
  k = n * 3
  j = 0
  call touch(n)
  j = k + 1
  call touch(n + 1)
  r = k * 100 + j
end subroutine across_calls

subroutine by_reference(n, r)
  integer n, r, k
  k = n
  call bump(k)
  r = k
end subroutine by_reference

subroutine partners(n, r)
  integer n, r, k, m
  equivalence (k, m)
  k = n
  m = m + 5
  r = k
end subroutine partners

subroutine shared(n, r)
  integer n, r, k
  common /rvc/ k
  k = n
  call grow
  r = k
end subroutine shared

subroutine grow
  integer k
  common /rvc/ k
  k = k * 2
end subroutine grow

subroutine hosted(n, r)
  integer n, r, k
  k = n
  call inner
  call inner
  r = k
contains
  subroutine inner
    k = k + 7
  end subroutine inner
end subroutine hosted

subroutine nested(a, n, m, r)
  integer n, m, a(n, m), r
  integer i, j, s
  s = 0
  do j = 1, m
    do i = 1, n
      s = s + a(i, j) * (i - j)
    end do
  end do
  r = s
end subroutine nested

program mpa_a_register_variables
  use rv_data
  implicit none
  integer :: x(7) = (/ 3, -1, 4, -1, -5, 9, 2 /)
  integer :: a(3, 4)
  integer total, squares, flips, r, i, j
  call sums(x, 7, total, squares, flips)
  print '(3I6)', total, squares, flips
  call across_calls(4, r)
  print '(2I6)', r, hits
  call by_reference(5, r)
  print '(I6)', r
  call partners(6, r)
  print '(I6)', r
  call shared(7, r)
  print '(I6)', r
  call hosted(8, r)
  print '(I6)', r
  do j = 1, 4
    do i = 1, 3
      a(i, j) = i * 10 + j
    end do
  end do
  call nested(a, 3, 4, r)
  print '(I6)', r
end program mpa_a_register_variables
