! Integer terms in loops whose invariant operands can be combined first.
module lsro_helpers
contains
  subroutine sums(n, k1, k2, a)
    integer n, k1, k2, i, j
    integer a(n, 4)
    j = 0
    do i = 1, n
      j = j + 2
      a(i, 1) = i + 3 + j + 5
      a(i, 2) = i + k1 + j + k2
      a(i, 3) = i - (k1 - k2)
      a(i, 4) = k1 * i * k2 - (j - 7) + 2
    end do
  end subroutine
  subroutine narrow(n, a, b)
    integer n, i
    integer(1) a(n), k
    integer(8) b(n), m
    k = 50
    m = 4000000000_8
    do i = 1, n
      a(i) = int(i, 1) + k + 27_1
      b(i) = i + m + 3_8 - i * m
    end do
  end subroutine
  integer function f(x)
    integer x
    f = x * 10
  end function
  subroutine with_call(n, k, a)
    integer n, k, i
    integer a(n)
    do i = 1, n
      a(i) = i + 1 + f(i) + k + 2
    end do
  end subroutine
end module

program loop_scalar_reordering
  use lsro_helpers
  implicit none
  integer a(5, 4), c(5), i
  integer(1) a1(4)
  integer(8) b8(4)
  call sums(5, 7, -3, a)
  do i = 1, 5
    print '(4i8)', a(i, :)
  end do
  call narrow(4, a1, b8)
  print '(4i6)', a1
  print '(4i14)', b8
  call with_call(5, 9, c)
  print '(5i6)', c
end program
