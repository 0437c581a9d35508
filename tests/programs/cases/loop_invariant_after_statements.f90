! An invariant computed in front of a loop whose preheader holds several
! statements goes after the last of them, where its operands have their
! values (it once went to the block's start, before they were set).
program loop_invariant_after_statements
  implicit none
  integer :: i, j, n, s, t, u, v
  integer :: a(6)
  real :: x, y, z

  ! A DO WHILE stepping by a difference of two scalars set just before.
  n = 2
  s = 0
  u = -4
  do while (s < 100000)
    s = s + (n - u)
  end do
  write (*, '(a, 2i8)') 'while:   ', u, s

  ! The same with a second, constant-true term in the test.
  n = 3
  s = 0
  t = 1
  u = -5
  do while (t < 5 .and. s < 1000)
    s = s + mod(n - u, 13)
  end do
  write (*, '(a, 2i8)') 'and:     ', u, s

  ! The preheader's value changes from one outer iteration to the next.
  s = 0
  u = 0
  v = -4
  do i = 2, 1, -1
    do j = 1, 2
      select case (mod(u + 2, 5))
      case (0, 2)
        u = u + 1
      end select
    end do
    u = mod(v * u, 1000)
    do while (s < 100000)
      s = s + mod(n - u, 13)
    end do
    write (*, '(a, 3i8)') 'nested:  ', i, u, s
  end do

  ! A counted loop with an invariant product of scalars set just before.
  n = 7
  u = 3
  do i = 1, 6
    a(i) = i * (n * u)
  end do
  write (*, '(a, 6i5)') 'counted: ', a

  ! REAL operands.
  x = 1.5
  y = 0.25
  z = 0.0
  do while (z < 10.0)
    z = z + (x - y)
  end do
  write (*, '(a, f8.3)') 'real:    ', z
end program
