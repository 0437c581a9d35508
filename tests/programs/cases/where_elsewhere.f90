! WHERE constructs with masked and plain ELSEWHERE parts, a WHERE nested
! in a WHERE part, WHERE statements and a mask that reads its own target.
program p
  real a(6), b(6)
  integer ia(6), ib(6), k(5), n, i
  do i = 1, 6
    a(i) = i - 3.5
    ia(i) = 10*i
  end do
  where (a > 0.0)
    b = a*2
  elsewhere (a > -2.0)
    b = -1
  elsewhere
    b = a*10
  end where
  ib = nint(b)
  print '(6i5)', ib
  where (ia > 20)
    ib = ia/10
    where (ia > 40) ib = -ib
  elsewhere
    ib = 1
  end where
  print '(6i5)', ib
  ! A WHERE statement, and a mask that reads the array it assigns.
  k = (/ 1, 2, 3, 4, 5 /)
  where (k > 2) k = k - 1
  print '(5i5)', k
  where (mod(k, 2) == 0) k = k*100
  print '(5i5)', k
  ! Run-time extents: an adjustable dummy.
  n = 6
  call masked(a, n)
  print '(6f7.2)', a
  ! Plain ELSEWHERE after a mask that nothing satisfies.
  where (ia > 100)
    ib = 0
  elsewhere
    ib = ib + 1
  end where
  print '(6i5)', ib
end
subroutine masked(x, n)
  integer n
  real x(n)
  where (x < 0.0)
    x = -x
  elsewhere
    x = x + 0.25
  end where
end
