! Reverse rotation of loops with zero-trip tests: bounds known at run time
! (a dummy's value, a local copy), zero and one trips, a start other than
! 1, a loop-carried dependence and COMMON arrays that keep the loop as
! written; each prints a checksum and the DO variable where it is wanted.
module rotation_checks
  implicit none
  real :: ca(100), cb(100)
  common /shared/ ca, cb
contains
  integer function total(x, n)
    real, intent(in) :: x(:)
    integer, intent(in) :: n
    integer :: k
    total = 0
    do k = 1, n
      total = total + nint(x(k) * 4.0) * (mod(k, 5) + 1)
    end do
  end function
  subroutine dummy_bound(a, b, n)
    real, intent(inout) :: a(100), b(100)
    integer, intent(in) :: n
    integer :: i
    do i = 1, n
      a(i) = real(i) * 1.5
    end do
    do i = 1, n
      b(i) = a(i) * 2.0
    end do
  end subroutine
  subroutine local_bound(n, first)
    integer, intent(in) :: n, first
    real :: a(100), b(100)
    integer :: i, m
    a = 0.25
    b = 0.5
    m = n
    do i = 3, m
      a(i) = real(i)
    end do
    do i = 3, m
      b(i) = a(i) + 1.0
    end do
    print '(a, i0, 2(1x, i0))', 'local ', m, total(a, 100), total(b, 100)
    a = 0.25
    do i = first, m
      a(i) = real(i) + 0.5
    end do
    do i = first, m
      b(i) = a(i) * 3.0
    end do
    print '(a, i0, 2(1x, i0))', 'first ', m, total(a, 100), total(b, 100)
  end subroutine
  subroutine carried(n)
    integer, intent(in) :: n
    real :: a(100), b(100)
    integer :: i, m
    a = 1.0
    b = 0.0
    m = n
    do i = 2, m
      a(i) = a(i - 1) + 1.0
    end do
    do i = 2, m
      b(i) = a(i)
    end do
    print '(a, i0, 2(1x, i0))', 'carried ', m, total(a, 100), total(b, 100)
  end subroutine
  subroutine common_arrays(n)
    integer, intent(in) :: n
    integer :: i, m
    ca = 0.0
    cb = 0.0
    m = n
    do i = 1, m
      ca(i) = real(i)
    end do
    do i = 1, m
      cb(i) = ca(i) + ca(101 - i)
    end do
    print '(a, i0, 2(1x, i0))', 'common ', m, total(ca, 100), total(cb, 100)
  end subroutine
  subroutine wanted_after(n)
    integer, intent(in) :: n
    real :: a(100), b(100)
    integer :: i, m
    a = 0.0
    b = 0.0
    m = n
    i = -3
    do i = 1, m
      a(i) = real(i)
    end do
    print '(a, i0, 1x, i0)', 'variable after ', m, i
    do i = 1, m
      b(i) = a(i) * 2.0
    end do
    print '(a, i0, 2(1x, i0))', 'after ', m, total(a, 100), total(b, 100)
  end subroutine
end module

program loop_rotate_zero_trip
  use rotation_checks
  implicit none
  real :: a(100), b(100)
  integer :: n
  integer :: sizes(5) = (/ 0, 1, 2, 37, 100 /)
  do n = 1, 5
    a = 0.5
    b = 0.75
    call dummy_bound(a, b, sizes(n))
    print '(a, i0, 2(1x, i0))', 'dummy ', sizes(n), total(a, 100), total(b, 100)
    call local_bound(sizes(n), 5)
    call carried(sizes(n))
    call common_arrays(sizes(n))
    call wanted_after(sizes(n))
  end do
end program
