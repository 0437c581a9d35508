! Insertion sort of 20,000 pseudo-random integers.
program insertion_sort
  implicit none
  integer, parameter :: n = 20000
  integer :: a(n), i, j, key, seed
  seed = 12345
  do i = 1, n
    seed = mod(seed * 1103 + 12345, 65536)
    a(i) = seed
  end do
  do i = 2, n
    key = a(i)
    j = i - 1
    do while (j >= 1)
      if (a(j) <= key) exit
      a(j + 1) = a(j)
      j = j - 1
    end do
    a(j + 1) = key
  end do
  do i = 2, n
    if (a(i - 1) > a(i)) stop 'not sorted'
  end do
  print '(3i8)', a(1), a(n / 2), a(n)
end program insertion_sort
