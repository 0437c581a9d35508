! Adjacent DO loops over one range, fused where the dependences allow it
! (-Kloop -Kfuse); each prints a checksum that must not change.
module fusion_checks
  implicit none
  integer :: calls = 0
contains
  subroutine count_call(x)
    real, intent(inout) :: x
    calls = calls + 1
    x = x + 1.0
  end subroutine
  ! A checksum that weighs each element by its place.
  integer function total(x)
    real, intent(in) :: x(0:101)
    integer :: k
    total = 0
    do k = 0, 101
      total = total + nint(x(k) * 4.0) * (mod(k, 7) + 1)
    end do
  end function
end module

program loop_fusion
  use fusion_checks
  implicit none
  integer :: i, j, n
  real :: s, t, e(100), f(100)
  real :: a(0:101), b(0:101), c(0:101), p2(0:11,0:11), q2(0:11,0:11)
  equivalence (e, f)
  n = 100
  ! Independent bodies.
  a = 0.5
  b = 1.0
  c = 2.0
  do i = 1, 100
    a(i) = real(i)
  end do
  do i = 1, 100
    b(i) = real(2 * i)
  end do
  print '(a, 3(1x, i0))', 'independent', total(a), total(b)
  ! The second loop reads an element the first writes later: kept apart.
  a = 0.5
  b = 1.0
  c = 2.0
  do i = 1, 100
    a(i) = real(i) + 0.25
  end do
  do i = 1, 100
    b(i) = a(i + 1)
  end do
  print '(a, 3(1x, i0))', 'ahead', total(a), total(b)
  ! The second loop reads an element the first wrote before: fused.
  a = 0.5
  b = 1.0
  c = 2.0
  do i = 1, 100
    a(i) = real(i) + 0.75
  end do
  do i = 1, 100
    b(i) = a(i - 1)
  end do
  print '(a, 3(1x, i0))', 'behind', total(a), total(b)
  ! The first loop reads what the second overwrites behind it: kept apart.
  a = 0.5
  b = 1.0
  c = 2.0
  do i = 1, 100
    b(i) = a(i - 1)
  end do
  do i = 1, 100
    a(i) = real(3 * i)
  end do
  print '(a, 3(1x, i0))', 'overwritten behind', total(a), total(b)
  ! The first loop reads what the second overwrites ahead of it: fused.
  a = 0.5
  b = 1.0
  c = 2.0
  do i = 1, 100
    b(i) = a(i + 1)
  end do
  do i = 1, 100
    a(i) = real(3 * i)
  end do
  print '(a, 3(1x, i0))', 'overwritten ahead', total(a), total(b)
  ! A call in a body: kept apart; a square root: fused.
  a = 0.5
  b = 1.0
  c = 2.0
  do i = 1, 100
    call count_call(a(i))
  end do
  do i = 1, 100
    b(i) = a(i) + real(calls)
  end do
  print '(a, 3(1x, i0))', 'call', total(a), total(b), calls
  a = 0.5
  b = 1.0
  c = 2.0
  do i = 1, 100
    a(i) = sqrt(real(i * i + 2 * i + 1))
  end do
  do i = 1, 100
    b(i) = a(i) * 2.0
  end do
  print '(a, 3(1x, i0))', 'sqrt', total(a), total(b)
  ! Different ranges.
  a = 0.5
  b = 1.0
  c = 2.0
  do i = 1, 100
    a(i) = real(i)
  end do
  do i = 1, 99
    b(i) = a(i) + 1.0
  end do
  print '(a, 3(1x, i0))', 'ranges', total(a), total(b)
  ! A statement between the loops.
  a = 0.5
  b = 1.0
  c = 2.0
  do i = 1, 100
    a(i) = real(i)
  end do
  a(50) = -1.0
  do i = 1, 100
    b(i) = a(i) + 1.0
  end do
  print '(a, 3(1x, i0))', 'between', total(a), total(b)
  ! A sum the second loop reads.
  a = 0.5
  b = 1.0
  c = 2.0
  s = 0.0
  do i = 1, 100
    s = s + a(i)
  end do
  do i = 1, 100
    b(i) = s
  end do
  print '(a, 3(1x, i0))', 'sum', nint(s), total(b)
  ! A temporary of the first loop that the second reads.
  a = 0.5
  b = 1.0
  c = 2.0
  t = 0.0
  do i = 1, 100
    t = a(i) * 2.0
    c(i) = t
  end do
  do i = 1, 100
    b(i) = t + 1.0
  end do
  print '(a, 3(1x, i0))', 'scalar', nint(t), total(b), total(c)
  ! A bound known at run time.
  a = 0.5
  b = 1.0
  c = 2.0
  do i = 1, n
    a(i) = real(i) * 1.5
  end do
  do i = 1, n
    b(i) = a(i) + a(i - 1)
  end do
  print '(a, 3(1x, i0))', 'run-time', total(a), total(b), i
  n = 0
  do i = 1, n
    a(i) = 7.0
  end do
  do i = 1, n
    b(i) = 7.0
  end do
  print '(a, 3(1x, i0))', 'zero trips', total(a), total(b), i
  n = 100
  ! CYCLE in the first loop still runs the second body.
  a = 0.5
  b = 1.0
  c = 2.0
  do i = 1, 100
    if (mod(i, 3) == 0) cycle
    a(i) = -real(i)
  end do
  do i = 1, 100
    if (mod(i, 5) == 0) cycle
    b(i) = a(i) + 0.5
  end do
  print '(a, 3(1x, i0))', 'cycle', total(a), total(b)
  ! CYCLE as the first loop's last statement jumps to the second body.
  a = 0.5
  b = 1.0
  c = 2.0
  do i = 1, n
    a(i + 1) = c(i + 1) + b(i + 1)
    if (mod(i, 3) == 0) cycle
  end do
  do i = 1, n
    b(i - 1) = c(i) + a(i - 1)
  end do
  print '(a, 3(1x, i0))', 'cycle last', total(a), total(b)
  ! Two inner loops of one outer loop.
  a = 0.5
  b = 1.0
  c = 2.0
  do j = 1, 3
    do i = 1, 100
      a(i) = a(i) + real(j)
    end do
    do i = 1, 100
      b(i) = b(i) + a(i)
    end do
  end do
  print '(a, 3(1x, i0))', 'inner', total(a), total(b)
  ! Two nests: fused at the outer level, then their inner loops.
  p2 = 1.0
  q2 = 0.0
  do j = 1, 10
    do i = 1, 10
      p2(i,j) = real(i * j)
    end do
  end do
  do j = 1, 10
    do i = 1, 10
      q2(i,j) = p2(i,j) + p2(i-1,j-1) + p2(i+1,j-1)
    end do
  end do
  print '(a, 3(1x, i0))', 'nests', nint(sum(p2)), nint(sum(q2 * p2))
  ! The second nest reads a column the first writes later: kept apart.
  do j = 1, 10
    do i = 1, 10
      p2(i,j) = real(i + j)
    end do
  end do
  do j = 1, 10
    do i = 1, 10
      q2(i,j) = p2(i,j+1)
    end do
  end do
  print '(a, 3(1x, i0))', 'nests ahead', nint(sum(p2)), nint(sum(q2 * p2))
  ! EQUIVALENCE: the arrays share storage.
  do i = 1, 100
    e(i) = real(i)
  end do
  do i = 1, 99
    f(i + 1) = e(i) + 1.0
  end do
  do i = 1, 99
    e(i + 1) = e(i + 1) * 2.0
  end do
  ! A jump past the first loop to the second one: kept apart.
  a = 0.5
  b = 1.0
  c = 2.0
  if (n > 50) goto 10
  do i = 1, 100
    a(i) = 4.0
  end do
10 do i = 1, 100
    b(i) = a(i) + 1.0
  end do
  print '(a, 3(1x, i0))', 'jump', total(a), total(b)
  ! Another loop variable.
  do j = 1, 100
    a(j) = real(j)
  end do
  do i = 1, 100
    b(i) = a(i) * 3.0
  end do
  print '(a, 3(1x, i0))', 'variables', total(a), total(b)
  print '(a, 3(1x, i0))', 'equivalence', nint(sum(e)), nint(sum(f))
end program
