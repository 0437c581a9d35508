! Adjacent DO loops over one range with different DO variables: fused
! (the second body counts with the first variable) only where neither
! loop names the other's variable and no dependence runs backwards; the
! second variable keeps the value its own loop leaves.
module renamed_checks
  implicit none
contains
  integer function total(x)
    real, intent(in) :: x(0:101)
    integer :: k
    total = 0
    do k = 0, 101
      total = total + nint(x(k) * 4.0) * (mod(k, 7) + 1)
    end do
  end function
  subroutine run(n, m)
    integer, intent(in) :: n, m
    integer :: i, j, k, l, nn, mm
    real :: a(0:101), b(0:101), c(0:101), e(100), f(100)
    real :: p(0:11,0:11), q(0:11,0:11)
    equivalence (e, f)
    nn = n
    mm = m
    ! Independent bodies; both variables printed after the loops.
    a = 0.5
    b = 1.0
    do j = 1, 100
      a(j) = real(j)
    end do
    do i = 1, 100
      b(i) = real(2 * i)
    end do
    print '(a, 4(1x, i0))', 'independent', total(a), total(b), i, j
    ! An element the first loop wrote before: fused.
    a = 0.5
    b = 1.0
    do j = 1, 100
      a(j) = real(j) + 0.75
    end do
    do i = 1, 100
      b(i) = a(i - 1)
    end do
    print '(a, 4(1x, i0))', 'behind', total(a), total(b), i, j
    ! An element the first loop writes later: kept apart.
    a = 0.5
    b = 1.0
    do j = 1, 100
      a(j) = real(j) + 0.25
    end do
    do i = 1, 100
      b(i) = a(i + 1)
    end do
    print '(a, 4(1x, i0))', 'ahead', total(a), total(b), i, j
    ! The second loop reads the first variable: kept apart.
    a = 0.5
    b = 1.0
    do j = 1, 100
      a(j) = real(j)
    end do
    do i = 1, 100
      b(i) = a(i) + real(j)
    end do
    print '(a, 4(1x, i0))', 'first variable read', total(a), total(b), i, j
    ! The first loop reads the second variable: kept apart.
    a = 0.5
    b = 1.0
    i = 7
    do j = 1, 100
      a(j) = real(j + i)
    end do
    do i = 1, 100
      b(i) = a(i)
    end do
    print '(a, 4(1x, i0))', 'second variable read', total(a), total(b), i, j
    ! Bounds known at run time, zero trips included.
    a = 0.5
    b = 1.0
    do j = 1, nn
      a(j) = real(3 * j)
    end do
    do i = 1, nn
      b(i) = a(i) + 1.0
    end do
    print '(a, 4(1x, i0))', 'run-time bound', total(a), total(b), i, j
    a = 0.5
    b = 1.0
    i = -5
    j = -6
    do j = 1, mm
      a(j) = real(3 * j)
    end do
    do i = 1, mm
      b(i) = a(i) + 1.0
    end do
    print '(a, 4(1x, i0))', 'zero trips', total(a), total(b), i, j
    ! Negative steps over one range.
    a = 0.5
    b = 1.0
    c = 2.0
    do j = 100, 1, -1
      a(j) = real(j) + c(j + 1)
    end do
    do i = 100, 1, -1
      b(i) = a(i + 1)
    end do
    print '(a, 4(1x, i0))', 'negative step', total(a), total(b), i, j
    a = 0.5
    b = 1.0
    do j = 100, 1, -1
      a(j) = real(j)
    end do
    do i = 100, 1, -1
      b(i) = a(i - 1)
    end do
    print '(a, 4(1x, i0))', 'negative step behind', total(a), total(b), i, j
    ! Equivalenced arrays: kept apart.
    e = 0.0
    do j = 1, 99
      e(j) = real(j)
    end do
    do i = 1, 99
      f(i + 1) = e(i) * 0.5 + 1.0
    end do
    print '(a, 3(1x, i0))', 'equivalence', nint(sum(e) * 100.0), i, j
    ! Nests: outer loops of two variables, inner ones of two more.
    p = 0.0
    q = 0.0
    do j = 1, 10
      do k = 1, 10
        p(k, j) = real(k + 10 * j)
      end do
    end do
    do i = 1, 10
      do l = 1, 10
        q(l, i) = p(l, i) + p(l, i - 1)
      end do
    end do
    print '(a, 6(1x, i0))', 'nests', nint(sum(p)), nint(sum(q)), i, j, k, l
    ! A triangular inner loop bounded by the outer variable.
    p = 0.0
    q = 0.0
    do j = 1, 10
      do k = 1, j
        p(k, j) = real(k * j)
      end do
    end do
    do i = 1, 10
      do k = 1, i
        q(k, i) = p(k, i) + 1.0
      end do
    end do
    print '(a, 5(1x, i0))', 'triangular', nint(sum(p)), nint(sum(q)), i, j, k
    ! The second nest reads a column the first writes later: kept apart.
    p = 0.0
    q = 0.0
    do j = 1, 10
      do k = 1, 10
        p(k, j) = real(k + j)
      end do
    end do
    do i = 1, 10
      do k = 1, 10
        q(k, i) = p(k, i + 1)
      end do
    end do
    print '(a, 5(1x, i0))', 'nest ahead', nint(sum(p)), nint(sum(q)), i, j, k
    ! Steps of -1 over bounds known at run time (zero trips included);
    ! a loop followed by one running back over its range is turned round
    ! and the two fused, unless the second reads what the first writes later.
    call backwards(nn)
    call backwards(mm)
    call backwards(1)
  end subroutine
  subroutine backwards(n)
    integer, intent(in) :: n
    real :: a(0:101), b(0:101)
    integer :: i, j, m
    m = n
    a = 0.5
    b = 1.0
    do j = m, 1, -1
      a(j) = real(j) * 2.0
    end do
    do i = m, 1, -1
      b(i) = a(i + 1)
    end do
    print '(a, i0, 4(1x, i0))', 'down ', m, total(a), total(b), i, j
    a = 0.5
    b = 1.0
    do j = m, 1, -1
      a(j) = real(j) * 2.0
    end do
    do i = m, 1, -1
      b(i) = a(i - 1)
    end do
    print '(a, i0, 4(1x, i0))', 'down behind ', m, total(a), total(b), i, j
    a = 0.5
    b = 1.0
    do i = 1, m
      a(i) = real(i) + 0.25
    end do
    do i = m, 1, -1
      b(i) = a(i + 1)
    end do
    print '(a, i0, 2(1x, i0))', 'mirrored ', m, total(a), total(b)
    a = 0.5
    b = 1.0
    do i = 1, m
      a(i) = real(i) + 0.25
    end do
    do i = m, 1, -1
      b(i) = a(i - 1)
    end do
    print '(a, i0, 2(1x, i0))', 'mirrored behind ', m, total(a), total(b)
  end subroutine
end module

program loop_fusion_renamed
  use renamed_checks
  implicit none
  call run(60, 0)
end program
