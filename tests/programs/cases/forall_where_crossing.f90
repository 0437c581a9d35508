! WHERE inside FORALL whose statements reach what other index values
! write: each statement runs for all index values before the next, its
! masks kept for every index value and its right sides before any store.
program p
  integer :: a(4, 3), b(4, 3), i, j, n, m
  real :: x(3, 4, 2), y(5)
  character(3) :: s(3, 2)
  complex :: z(3, 2)
  n = 4
  call fill
  b = 0
  ! The mask and the right side read the row another index value swaps.
  forall (i = 1:n)
    where (a(i, :) > a(n + 1 - i, :)) a(i, :) = a(n + 1 - i, :)
  end forall
  print '(3i4)', (a(i, :), i = 1, 4)
  ! An assignment writes what another index value's mask reads; the
  ! masks and the ELSEWHERE's complement were taken before it.
  call fill
  forall (i = 1:n)
    where (a(i, :) > a(n + 1 - i, :))
      a(n + 1 - i, :) = a(i, :) + 10
    elsewhere
      a(i, :) = -a(i, :)
    end where
  end forall
  print '(3i4)', (a(i, :), i = 1, 4)
  ! A masked ELSEWHERE after an assignment that changes what it reads,
  ! and a last ELSEWHERE; a masked FORALL.
  call fill
  forall (i = 1:n, i /= 2)
    where (a(i, :) >= 5)
      a(mod(i, n) + 1, :) = 100 + a(i, :)
    elsewhere (a(mod(i, n) + 1, :) > 50)
      a(i, :) = 1
    elsewhere
      a(i, :) = a(mod(i, n) + 1, :) - 1
    end where
  end forall
  print '(3i4)', (a(i, :), i = 1, 4)
  ! A nested WHERE in a crossing construct, on columns.
  call fill
  forall (j = 1:3)
    where (a(:, j) > 2)
      where (a(:, 4 - j) > 4)
        a(:, 4 - j) = a(:, j) * 10
      elsewhere
        a(:, j) = 0
      end where
      b(:, j) = a(:, 4 - j)
    end where
  end forall
  print '(3i4)', (a(i, :), i = 1, 4)
  print '(3i4)', (b(i, :), i = 1, 4)
  ! Two indexes, REAL values: the mirror element's pair, reversed.
  do j = 1, 4
    do i = 1, 3
      x(i, j, :) = (/ real(mod(5*i + 2*j, 7)) - 2.5, real(mod(3*i + j, 5)) - 1.5 /)
    end do
  end do
  forall (i = 1:3, j = 1:4)
    where (x(i, j, :) > 0.0) x(i, j, :) = x(4 - i, 5 - j, 2:1:-1) * 0.5
  end forall
  print '(8f6.2)', (x(i, :, :), i = 1, 3)
  ! The right side reads the whole array it writes.
  y = (/ 3.0, -1.0, 4.0, -1.5, 5.0 /)
  forall (i = 1:1)
    where (y(1:5) > 0.0) y(1:5) = y(5:1:-1) + y(i)
  end forall
  print '(5f7.2)', y
  ! CHARACTER and COMPLEX elements through the temporary.
  s = reshape((/ 'abc', 'xyz', 'mno', 'def', 'uvw', 'ghi' /), (/ 3, 2 /))
  forall (i = 1:3)
    where (s(i, :) > s(4 - i, :)) s(i, :) = s(4 - i, :)(2:3) // '!'
  end forall
  print '(6(a, 1x))', s
  z = reshape((/ (cmplx(i, -i), i = 1, 6) /), (/ 3, 2 /))
  forall (i = 1:3)
    where (real(z(i, :)) < real(z(4 - i, :))) z(i, :) = z(4 - i, :) * (0.0, 1.0)
  end forall
  print '(6(f5.1, f5.1, 1x))', z
  ! Empty ranges run nothing.
  call fill
  do m = 0, -3, -3
    forall (i = 1:m)
      where (a(i, :) > a(n + 1 - i, :)) a(n + 1 - i, :) = 0
    end forall
  end do
  print '(3i4)', (a(i, :), i = 1, 4)
contains
  subroutine fill
    do j = 1, 3
      do i = 1, 4
        a(i, j) = mod(7*i + 3*j, 10)
      end do
    end do
  end subroutine
end
