! Loops whose array element at an unchanging subscript can live in a scalar,
! and loops where it must not.
module lsr_helpers
contains
  subroutine accumulate(n, k, a, s)
    integer n, k, i
    real(8) a(n), s(10)
    do i = 1, n
      s(k) = s(k) + a(i)
    end do
  end subroutine
  subroutine overlapping(n, k, s)
    integer n, k, i
    real(8) s(10)
    do i = 1, n
      s(k) = s(k) + s(i)
    end do
  end subroutine
  subroutine guarded(n, k, a, s)
    integer n, k, i
    integer a(n), s(10)
    do i = 1, n
      if (a(i) > 2) s(k) = s(k) + a(i)
    end do
  end subroutine
  subroutine written_only(n, k, a, s)
    integer n, k, i
    integer a(n), s(10)
    do i = 1, n
      s(k) = a(i) * 2
    end do
  end subroutine
  subroutine read_only(n, k, a, s)
    integer n, k, i
    integer a(n), s(10)
    do i = 1, n
      a(i) = a(i) + s(k)
    end do
  end subroutine
  subroutine with_call(n, k, s)
    integer n, k, i
    integer s(10)
    do i = 1, n
      s(k) = s(k) + i
      call bump(s)
    end do
  end subroutine
  subroutine bump(s)
    integer s(10)
    s(3) = s(3) + 100
  end subroutine
  subroutine moving_k(n, k, s)
    integer n, k, i
    integer s(10)
    do i = 1, n
      s(k) = s(k) + i
      k = 3
    end do
  end subroutine
  subroutine two_elements(n, j, k, s)
    integer n, j, k, i
    integer s(10)
    do i = 1, n
      s(j) = s(j) + i
      s(k) = s(k) * 2
    end do
  end subroutine
end module

program loop_scalar_replacement
  use lsr_helpers
  implicit none
  real(8) a(6), s(10)
  integer ia(6), is(10), k, i
  a = (/(real(i, 8) * 0.5d0, i = 1, 6)/)
  s = 1d0
  call accumulate(6, 4, a, s)
  print '(10f7.2)', s
  call accumulate(0, 4, a, s)
  print '(10f7.2)', s
  s = (/(real(i, 8), i = 1, 10)/)
  call overlapping(6, 3, s)
  print '(10f7.2)', s
  call overlapping(6, 8, s)
  print '(10f7.2)', s
  ia = (/1, 5, 2, 7, 3, 0/)
  is = 0
  call guarded(6, 2, ia, is)
  print '(10i6)', is
  call written_only(6, 5, ia, is)
  print '(10i6)', is
  call written_only(0, 6, ia, is)
  print '(10i6)', is
  is(5) = 3
  call read_only(6, 5, ia, is)
  print '(6i6)', ia
  is = 1
  call with_call(4, 3, is)
  print '(10i6)', is
  is = 1
  k = 7
  call moving_k(4, k, is)
  print '(10i6)', is, k
  is = 1
  call two_elements(5, 2, 9, is)
  print '(10i6)', is
  is = 1
  call two_elements(5, 4, 4, is)
  print '(10i6)', is
end program
