program where_semantics
  implicit none
  integer :: a(8), b(8), c(3, 4), i, calls
  a = (/ 3, -1, 4, -1, 5, -9, 2, 6 /)
  b = a
  where (a > 0)
    a = -a
  elsewhere
    a = 99
  end where
  write (*, '(a, 8i4)') 'mask once ', a
  a = b
  where (a > 0)
    where (a > 3)
      a = 100 + a
    elsewhere
      a = 50 + a
    end where
  elsewhere (a == -1)
    a = 0
  elsewhere
    a = -100
  end where
  write (*, '(a, 8i5)') 'nested ', a
  a = b
  calls = 0
  where (a > 0) a = a + sum(b)
  write (*, '(a, 8i4)') 'rhs reduction ', a
  a = b
  where (b > 0) a = a(8:1:-1)
  write (*, '(a, 8i4)') 'reversed rhs ', a
  c = reshape((/ (i - 6, i = 1, 12) /), shape(c))
  where (c < 0) c = c * c
  write (*, '(a, 12i4)') 'rank 2 ', c
  where (mod(c, 2) == 0)
    c = c / 2
  elsewhere
    c = 3 * c + 1
  end where
  write (*, '(a, 12i4)') 'collatz step ', c
  a = b
  where (a > 0 .and. b < 5) a = count_positive(b) + a
  write (*, '(a, 8i4)') 'function in rhs ', a
contains
  integer function count_positive(v)
    integer, intent(in) :: v(:)
    count_positive = count(v > 0)
  end function count_positive
end program where_semantics
