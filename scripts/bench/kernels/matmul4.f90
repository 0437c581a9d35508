! An unrolled 4x4 INTEGER matrix product, repeated.
program matmul4
  implicit none
  integer :: a(4,4), b(4,4), c(4,4), i, j, r, total
  do j = 1, 4
    do i = 1, 4
      a(i,j) = i + j
      b(i,j) = i - j
    end do
  end do
  total = 0
  do r = 1, 200000
    do j = 1, 4
      c(1,j) = a(1,1)*b(1,j) + a(1,2)*b(2,j) + a(1,3)*b(3,j) + a(1,4)*b(4,j)
      c(2,j) = a(2,1)*b(1,j) + a(2,2)*b(2,j) + a(2,3)*b(3,j) + a(2,4)*b(4,j)
      c(3,j) = a(3,1)*b(1,j) + a(3,2)*b(2,j) + a(3,3)*b(3,j) + a(3,4)*b(4,j)
      c(4,j) = a(4,1)*b(1,j) + a(4,2)*b(2,j) + a(4,3)*b(3,j) + a(4,4)*b(4,j)
    end do
    total = total + c(mod(r,4)+1, mod(r/4,4)+1)
  end do
  print '(I12)', total
end program matmul4
