! REAL(8) and REAL(4) sums kept on the x87 stack across the blocks of their
! loops (under -Keval the unrolled sums' partial results), next to loops
! with an IF, with calls in the loop and after it, nested loops and loops
! that run no iteration. Every value is exact in binary.
program fra_loop_globals
  implicit none
  integer, parameter :: n = 37
  real(8) :: a(n), s8, t8, u8
  real(4) :: b(n), s4
  integer :: i, k
  do i = 1, n
    a(i) = 0.25d0 * i
    b(i) = 0.5 * (n - i)
  end do
  do k = n, n - 3, -1
    call sums8(a, k, s8, t8, u8)
    call sums4(b, k, s4)
    print '(i3, 4f14.4)', k, s8, t8, u8, s4
  end do
  call sums8(a, 0, s8, t8, u8)
  call sums4(b, 0, s4)
  print '(4f14.4)', s8, t8, u8, s4
  s8 = branchy(a, n)
  print '(f14.4)', s8
  s8 = with_calls(a, n)
  print '(f14.4)', s8
  print '(2f14.4)', nested(a, b, n)
contains
  subroutine sums8(x, m, s, t, u)
    integer :: m, j
    real(8) :: x(m), s, t, u
    s = 0
    t = 1
    u = 2
    do j = 1, m
      s = s + x(j)
      t = t + 2 * x(j)
      u = u - x(j)
    end do
    s = s + t * 0.5d0
    call show(s)
  end subroutine
  subroutine sums4(x, m, s)
    integer :: m, j
    real(4) :: x(m), s, q
    s = 0
    q = 4
    do j = 1, m
      s = s + x(j)
      q = q - x(j)
    end do
    s = 2 * s + q
  end subroutine
  real(8) function branchy(x, m)
    integer :: m, j
    real(8) :: x(m), p, r
    p = 0
    r = 0
    do j = 1, m
      if (x(j) > 4d0) then
        p = p + x(j)
      else
        r = r - x(j)
      end if
      p = p + 0.5d0
    end do
    branchy = p + r
  end function
  real(8) function with_calls(x, m)
    integer :: m, j
    real(8) :: x(m), p
    p = 1
    do j = 1, m
      p = p + x(j)
      if (j == m / 2) call show(p)
    end do
    call show(p)
    with_calls = p
  end function
  function nested(x, y, m) result(r)
    integer :: m, j, l
    real(8) :: x(m), r(2), p
    real(4) :: y(m), q
    p = 0
    q = 0
    do l = 1, 3
      do j = 1, m
        p = p + x(j)
        q = q + y(j)
      end do
      p = p * 0.5d0
    end do
    r = (/ p, real(q, 8) /)
  end function
  subroutine show(v)
    real(8) :: v
    print '(a, f14.4)', ' at', v
  end subroutine
end program
