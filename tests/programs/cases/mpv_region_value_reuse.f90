! An index product computed inside a WHERE whose sections have no element
! (always, or for the extent passed in) is computed again for the array
! assignment after it: the WHERE's code does not run, so the later statement
! cannot take its value.
program mpv_region_value_reuse
  implicit none
  integer :: a(20), b(20), c(20), i, k
  call fill()
  do k = 1, 2
    where ((min(c(12:10:2), b(k:k+1:-1)) - sum(b(2:11:3))) > 0)
      b(14:13) = c(1:4:-3)
    end where
    a(k:k+6:3) = sum(c(9:13:2))
  end do
  print '(20i4)', a
  call fill()
  call sized(0)
  print '(20i4)', a
  call fill()
  call sized(3)
  print '(20i4)', a
  print '(20i4)', b
contains
  subroutine fill()
    do i = 1, 20
      a(i) = i; b(i) = 2 * i; c(i) = 3 - i
    end do
  end subroutine
  subroutine sized(n)
    integer :: n
    do k = 1, 2
      where ((min(c(12:11+n), b(k:k+n-1)) - sum(b(2:11:3))) > -100)
        b(k+13:k+12+n) = c(1:n)
      end where
      a(k:k+6:3) = sum(c(9:13:2)) + k
    end do
  end subroutine
end program
