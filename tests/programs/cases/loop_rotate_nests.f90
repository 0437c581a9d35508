! Reverse rotation of outer loops whose inner loops have zero-trip tests.
module nest_rotation
  implicit none
contains
  integer function total(x)
    real, intent(in) :: x(100, 10)
    integer :: k, l
    total = 0
    do l = 1, 10
      do k = 1, 100
        total = total + nint(x(k, l) * 4.0) * (mod(k + l, 5) + 1)
      end do
    end do
  end function
  subroutine nests(n)
    integer, intent(in) :: n
    real :: c(100, 10), d(100, 10)
    integer :: i, j, m
    save c, d
    m = n
    c = 0.5
    d = 0.25
    do i = 1, 10
      do j = 1, m
        c(j, i) = real(i + j)
      end do
    end do
    do i = 1, 10
      do j = 1, m
        d(j, i) = c(j, i) * 2.0
      end do
    end do
    print '(a, i0, 2(1x, i0))', 'independent ', m, total(c), total(d)
    c = 0.5
    d = 0.25
    do i = 2, 10
      do j = 1, m
        c(j, i) = c(j, i - 1) + 1.0
      end do
    end do
    do i = 1, 10
      do j = 1, m
        d(j, i) = c(j, i) * 2.0
      end do
    end do
    print '(a, i0, 2(1x, i0))', 'carried ', m, total(c), total(d)
    c = 0.5
    d = 0.25
    do i = 1, 10
      do j = 1, min(i, m)
        c(j, i) = real(i * j)
      end do
    end do
    do i = 1, 10
      do j = 1, m
        d(j, i) = c(j, i) + 1.0
      end do
    end do
    print '(a, i0, 2(1x, i0))', 'triangular ', m, total(c), total(d)
    c = 0.5
    d = 0.25
    do i = 1, 10
      do j = 1, m
        c(j, i) = real(i - j)
      end do
      d(1, i) = real(j)
    end do
    do i = 1, 10
      do j = 1, m
        d(j, i) = d(j, i) + c(j, i)
      end do
    end do
    print '(a, i0, 2(1x, i0))', 'inner variable read ', m, total(c), total(d)
  end subroutine
end module

program loop_rotate_nests
  use nest_rotation
  implicit none
  call nests(0)
  call nests(1)
  call nests(7)
  call nests(100)
end program
