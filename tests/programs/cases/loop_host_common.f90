! A COMMON block seen under two names: the host's members and an internal
! procedure's (or a used module's) members share storage, so loops over
! them are fused or interchanged only where the overlap allows it, and a
! store through one name is seen through the other.
module lhc_data
  implicit none
  integer :: ma(0:21)
  common /lhm/ ma
end module lhc_data

program loop_host_common
  use lhc_data
  implicit none
  integer, parameter :: n = 20
  integer :: a(0:n + 1), g(n, n), x
  common /hc/ a, g, x
  integer :: mb(0:n + 1)
  common /lhm/ mb
  integer :: i, j
  a = 0
  call ahead
  print '(a, 2(1x, i0))', 'ahead', sum(a), sum(a * (/ (i, i = 0, n + 1) /))
  do j = 1, n
    do i = 1, n
      g(i, j) = i + 3 * j
    end do
  end do
  call crossed
  print '(a, 2(1x, i0))', 'crossed', sum(g), sum(g(:, 2) * (/ (i, i = 1, n) /))
  call scalar
  print '(a, 1x, i0)', 'scalar', x
  a = 0
  call behind
  print '(a, 2(1x, i0))', 'behind', sum(a), sum(a * (/ (i, i = 0, n + 1) /))
  call same
  print '(a, 2(1x, i0))', 'same', sum(g), sum(g(:, 3) * (/ (i, i = 1, n) /))
  ! The module's name and this unit's name for one COMMON block.
  mb = 0
  do i = 1, n
    ma(i) = 5 * i
  end do
  do i = 1, n
    a(i) = mb(i + 1) + i
  end do
  print '(a, 2(1x, i0))', 'module', sum(a), sum(a * (/ (i, i = 0, n + 1) /))
contains
  ! b(k+1) is written by a later iteration of the first loop: not fused.
  subroutine ahead
    integer :: b(0:n + 1), h(n, n), y
    common /hc/ b, h, y
    integer :: c(n), k
    do k = 1, n
      a(k) = 3 * k
    end do
    do k = 1, n
      c(k) = b(k + 1) - k
    end do
    b(1:n) = c
  end subroutine ahead
  ! h(k-1,l+1) is g(k-1,l+1): the crossed dependence keeps the order.
  subroutine crossed
    integer :: b(0:n + 1), h(n, n), y
    common /hc/ b, h, y
    integer :: k, l
    do k = 2, n
      do l = 1, n - 1
        g(k, l) = h(k - 1, l + 1) + g(k, l)
      end do
    end do
  end subroutine crossed
  ! y is x: each store to one is seen through the other.
  subroutine scalar
    integer :: b(0:n + 1), h(n, n), y
    common /hc/ b, h, y
    integer :: k
    x = 1
    y = 5
    x = x + 2
    do k = 1, 3
      y = y + x
    end do
    x = y
  end subroutine scalar
  ! b(k-1) was written by an earlier iteration: fused.
  subroutine behind
    integer :: b(0:n + 1), h(n, n), y
    common /hc/ b, h, y
    integer :: c(n), k
    do k = 1, n
      a(k) = 2 * k + 1
    end do
    do k = 1, n
      c(k) = b(k - 1) * k
    end do
    b(1:n) = c
  end subroutine behind
  ! One element through both names in each iteration: interchanged.
  subroutine same
    integer :: b(0:n + 1), h(n, n), y
    common /hc/ b, h, y
    integer :: k, l
    do k = 1, n
      do l = 1, n
        g(k, l) = h(k, l) * 2 - k
      end do
    end do
  end subroutine same
end program loop_host_common
