! Internal procedures expanded inline everywhere (-x-) leave the unit tree;
! those still called, the ones that call each other, one with a saved
! counter, one with a DATA table and an unused one keep the program's
! results.
subroutine work(a, n, total, calls)
  integer n, i, a(n), total, calls
  total = 0
  do i = 1, n
    call bump(a(i))
    total = total + twice(a(i))
  end do
  calls = counted(0)
  total = total + nested_sum(a, n)
contains
  subroutine bump(x)
    integer x
    x = x * 3 - 1
  end subroutine
  integer function twice(x)
    integer x
    twice = 2 * x + counted(1) + primes(mod(x + 20, 4) + 1)
  end function
  integer function primes(k)
    integer k
    integer table(4)
    data table /2, 3, 5, 7/
    primes = table(k)
  end function
  integer function counted(step)
    integer step
    integer, save :: seen = 0
    seen = seen + step
    counted = seen
  end function
  integer function nested_sum(v, m)
    integer m, v(m), j
    nested_sum = 0
    do j = 1, m
      nested_sum = nested_sum + square(v(j))
    end do
  end function
  integer function square(x)
    integer x
    square = x * x
  end function
  subroutine never_called(x)
    integer x
    x = -x
  end subroutine
end subroutine

recursive subroutine countdown(k, trail)
  integer k, trail
  call step_down(k)
contains
  recursive subroutine step_down(m)
    integer m
    trail = trail * 10 + m
    if (m > 1) call countdown(m - 1, trail)
  end subroutine
end subroutine

program unreferenced_internal
  integer a(6), total, calls, trail, i
  a = (/ (i - 2, i = 1, 6) /)
  call work(a, 6, total, calls)
  print '(6i5)', a
  print '(a, i8, a, i4)', 'total', total, ' calls', calls
  call work(a, 6, total, calls)
  print '(a, i8, a, i4)', 'again', total, ' calls', calls
  trail = 0
  call countdown(4, trail)
  print '(a, i8)', 'trail', trail
end program
