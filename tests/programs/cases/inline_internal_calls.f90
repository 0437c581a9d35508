! Calls of internal procedures that inline expansion may copy into their
! callers: a scalar dummy on a variable, on array elements and on an
! expression; a function result; an array dummy with a RETURN; host access.
program inline_internal_calls
  integer :: i, n, a(5), s
  n = 0
  a = 1
  do i = 1, 10
    call inc(n)
  end do
  call inc(a(2))
  call inc(a(n - 7))
  s = twice(n) + twice(a(3)) + twice(n + 1)
  call ainc(a, 4)
  call ainc(a, 2)
  call bump
  print '(8i5)', n, a, s
contains
  subroutine inc(k)
    integer :: k
    k = k + 1
  end subroutine
  integer function twice(k)
    integer :: k
    twice = 2 * k
  end function
  subroutine ainc(b, m)
    integer :: b(5), m, j
    do j = 1, m
      b(j) = b(j) + j
    end do
    if (m > 3) return
    b(1) = 7
  end subroutine
  subroutine bump
    n = n + 100
  end subroutine
end program
