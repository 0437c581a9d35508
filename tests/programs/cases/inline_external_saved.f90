! Under -x- external procedures with SAVEd and initialised locals are
! expanded into the units compiled after them: every copy and the
! procedure's own body share one storage, which keeps its DATA values.

! Compiled before TICK: its call stays a call of the procedure itself.
subroutine early(k)
  integer :: k
  call tick(k)
end subroutine early

subroutine tick(k)
  integer :: k
  integer, save :: n = 0
  integer :: hist(3)
  data hist /10, 20, 30/
  save hist
  integer, save :: big(300)      ! large, without initial values
  n = n + 1
  hist(mod(n, 3) + 1) = hist(mod(n, 3) + 1) + n
  big(n) = n * n
  k = n * 1000 + hist(1) + big(n)
end subroutine tick

integer function total(m)
  integer :: m
  integer :: acc = 0
  acc = acc + m
  total = acc
end function total

! EQUIVALENCE classes of SAVEd and of DATA-initialised members.
subroutine pairs(x, y)
  integer :: x, y
  integer :: a(2), b
  equivalence (a(2), b)
  data a /1, 2/
  integer :: c(4), d(2)
  equivalence (c(3), d(1))
  save c
  b = b + x
  c(3) = c(3) + y
  d(2) = d(2) + 1
  x = a(1) + a(2)
  y = d(1) * 100 + c(4)
end subroutine pairs

subroutine apply(p, k)
  external p
  integer :: k
  call p(k)
end subroutine apply

program saved_locals
  integer :: i, k, s, x, y
  external tick
  integer :: total
  do i = 1, 3
    call tick(k)
    print *, 'loop', i, k
  end do
  call early(k)
  print *, 'early', k
  call apply(tick, k)
  print *, 'apply', k
  call tick(k)
  print *, 'after', k
  s = 0
  do i = 1, 4
    s = s + total(i)
  end do
  print *, 'total', s, total(0)
  do i = 1, 3
    x = i
    y = 2 * i
    call pairs(x, y)
    print *, 'pairs', i, x, y
  end do
  call more
end program saved_locals

subroutine more
  integer :: k, total
  call tick(k)
  print *, 'more', k, total(10)
end subroutine more
