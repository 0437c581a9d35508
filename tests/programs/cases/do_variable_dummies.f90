! DO variables that are dummies (also of a unit with ENTRY), POINTERs,
! module and host variables; counted DO loops and implied DOs.
module counters
  integer :: mk
end module

subroutine show(n)
  integer n
  print '(a, 1x, i0)', 'show', n
end subroutine

subroutine count_up(k)
  integer k
  do k = 1, 5
    print '(9(1x, i0))', k
  end do
end subroutine

subroutine steps(k, first, last, step)
  integer k, first, last, step
  do k = first, last, step
    call show(k)
  end do
  print '(a, 9(1x, i0))', 'after', k
end subroutine

subroutine constant_steps(k)
  integer k
  do k = 1, 7, 2
  end do
  print '(a, 9(1x, i0))', 'odd', k
  do k = 5, 1
    print '(a, 9(1x, i0))', 'never'
  end do
  print '(a, 9(1x, i0))', 'none', k
  do k = 10, 1, -3
    call show(k)
  end do
  print '(a, 9(1x, i0))', 'down', k
end subroutine

subroutine nested(i, j)
  integer i, j, total
  total = 0
  do i = 1, 3
    do j = i, 3
      total = total + 10 * i + j
    end do
  end do
  print '(a, 9(1x, i0))', 'nested', i, j, total
end subroutine

subroutine short(k)
  integer(2) k
  do k = 32760_2, 32765_2, 2_2
    call show(int(k))
  end do
  print '(a, 9(1x, i0))', 'short', k
end subroutine

subroutine implied(k, n)
  integer k, n
  integer a(4)
  print '(9(1x, i0))', (k, k = 1, 3)
  print '(a, 9(1x, i0))', 'implied', k
  print '(9(1x, i0))', (k * 2, k = 1, n)
  a = (/ (k * k, k = 1, 4) /)
  print '(9(1x, i0))', a, k
end subroutine

subroutine primary(k)
  integer k, n
  do k = 1, 2
    call show(k)
  end do
  return
entry secondary(n)
  do n = 3, 4
    call show(n)
  end do
end subroutine

subroutine targets
  use counters
  integer, pointer :: p
  integer, target :: t
  integer h
  p => t
  do p = 1, 3
    call show(p)
  end do
  print '(a, 9(1x, i0))', 'pointer', t
  do mk = 4, 6
    call show(mk)
  end do
  print '(a, 9(1x, i0))', 'module', mk
  call inner
  print '(a, 9(1x, i0))', 'host', h
contains
  subroutine inner
    do h = 7, 8
      call show(h)
    end do
  end subroutine
end subroutine

program do_variable_dummies
  integer j, i
  integer(2) s
  call count_up(j)
  print '(9(1x, i0))', j
  call steps(j, 2, 8, 3)
  print '(9(1x, i0))', j
  call steps(j, 3, 1, 1)
  call constant_steps(j)
  call nested(i, j)
  call short(s)
  call implied(j, 2)
  print '(9(1x, i0))', j
  call primary(j)
  print '(9(1x, i0))', j
  call secondary(j)
  print '(9(1x, i0))', j
  call targets
end program
