! WHERE inside FORALL reaching other index values' elements, its masks of
! shapes known only at run time: each index value's own extent, a masked
! FORALL, ELSEWHERE and nested WHERE, rank 2, an assumed-shape dummy.
program p
  integer :: a(5, 5), i, j, n
  real :: x(6)
  x = (/ 1.0, -2.0, 3.0, -4.0, 5.0, -6.0 /)
  forall (i = 1:2)
    where (x(2*i-1:2*i) < 0.0) x(2*i-1:2*i) = -x(2*i:2*i+1)
  end forall
  print '(6f6.1)', x
  ! Row i of the lower triangle against column i; i = 3 passed over.
  n = 5
  call fill
  forall (i = 1:n, i /= 3)
    where (a(i, 1:i) > a(1:i, i))
      a(1:i, i) = a(i, 1:i) + 100
    elsewhere (a(1:i, i) > 4)
      a(i, 1:i) = -a(1:i, i)
    elsewhere
      a(i, 1:i) = 0
    end where
  end forall
  print '(5i5)', (a(i, :), i = 1, 5)
  call fill
  forall (i = 1:n)
    where (a(i, i:n) >= 3)
      where (a(i:n, i) > a(i, i:n)) a(i, i:n) = a(i:n, i) * 10
      a(i:n, i) = a(i, i:n) + 1
    end where
  end forall
  print '(5i5)', (a(i, :), i = 1, 5)
  ! Two nested constructs in one part, and a plain ELSEWHERE.
  call fill
  forall (i = 1:n)
    where (a(i, i:n) >= 2)
      where (a(i:n, i) > 4)
        a(i:n, i) = a(i, i:n) + 10
      elsewhere
        a(i, i:n) = -1
      end where
      where (a(i:n, i) < 3) a(i, i:n) = a(i:n, i) * 100
    elsewhere
      a(i:n, i) = 0
    end where
  end forall
  print '(5i5)', (a(i, :), i = 1, 5)
  ! Rank 2: the block below-right of each diagonal element.
  call fill
  forall (i = 1:3)
    where (a(i:i+1, i:n) > a(i+1:i+2, i:n)) a(i+1:i+2, i:n) = a(i:i+1, i:n)
  end forall
  print '(5i5)', (a(i, :), i = 1, 5)
  call fill
  call shift(a(2:4, :), 3)
  print '(5i5)', (a(i, :), i = 1, 5)
contains
  subroutine fill
    do j = 1, 5
      do i = 1, 5
        a(i, j) = mod(3*i + 7*j, 9)
      end do
    end do
  end subroutine
  subroutine shift(b, m)
    integer :: b(:, :), m, k
    forall (k = 1:m)
      where (b(k, :) > b(m + 1 - k, :)) b(k, :) = b(m + 1 - k, :) - 20
    end forall
  end subroutine
end
