! Subtracting the most negative INTEGER(4) constant from negative values.
program subtract_most_negative
  implicit none
  integer :: i, k(3)
  integer, parameter :: lowest = -huge(1) - 1
  do i = 1, 3
    k(i) = -i - lowest
  end do
  print '(3i12)', k
end program
