! Temporaries of run-time size passed to a subroutine with alternate
! returns: every way back from the call releases them, also in a loop
! whose iterations take the alternate returns, and the values are right.
module checks
contains
  subroutine t(x, n, k, *, *)
    integer n, k
    real x(n)
    x(1) = x(1) + sum(x)
    if (mod(k, 3) == 1) return 1
    if (mod(k, 3) == 2) return 2
  end subroutine
end module

program p
  use checks
  integer, parameter :: m = 3000
  real, allocatable :: a(:)
  integer n, k, hits1, hits2, plain
  n = 2000
  allocate (a(n))
  a = 1.0
  hits1 = 0
  hits2 = 0
  plain = 0
  do k = 1, m
    call t(a(n:1:-1) + 1.0, n, k, *10, *20)
    plain = plain + 1
    cycle
10  hits1 = hits1 + 1
    cycle
20  hits2 = hits2 + 1
  end do
  print *, plain, hits1, hits2
  a(1:n-1) = a(2:n) * 2.0
  call t(a(n:1:-1) * 0.5, n, 4, *30, *40)
  print *, 'normal'
  goto 50
30 print *, 'first', a(1), a(n)
  goto 50
40 print *, 'second'
50 continue
  do k = 1, 2
    call t(a(k:n) - a(1:n-k+1), n - k + 1, k + 1, *60, *60)
    print *, 'none'
60  print *, k, a(1)
  end do
end program
