! Subroutines with ENTRY points: each entry binds its own
! dummies at its own argument positions and computes their bounds again.
subroutine init(a, n)
  integer n
  real a(n)
  integer i
  do i = 1, n
    a(i) = 0.0
  end do
  print *, 'init', n
  return

  entry scale(k, a, n)
  do i = 1, n
    a(i) = i * k
  end do
  print *, 'scale', k, n, a(n)
  return

  entry grid(a, m, n)
  ! A as an M by N array here: its bounds are this entry's.
  call fillgrid(a, m, n)
  print *, 'grid', m, n
end subroutine

subroutine fillgrid(b, m, n)
  integer m, n
  real b(m, n)
  integer i, j
  do j = 1, n
    do i = 1, m
      b(i, j) = 10*i + j
    end do
  end do
end subroutine

subroutine label(c, k)
  integer k
  character*(*) c
  character(10) t
  t = c
  print *, 'label ', t, k
  return

  entry relabel(k, c)
  t = c
  print *, 'relabel ', t, k
end subroutine

program entry_dummies
  real x(6)
  call init(x, 6)
  call scale(3, x, 6)
  print *, x(1), x(6)
  call grid(x, 2, 3)
  print *, x(1), x(2), x(5), x(6)
  call label('first', 1)
  call relabel(2, 'second one')
end program
