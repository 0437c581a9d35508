! ALLOCATE and DEALLOCATE of allocatable arrays: a vector filled and summed
! by DO loops, a two-dimensional array with a zero lower bound, and a
! zero-size array from a negative extent; SIZE, LBOUND and UBOUND of them.
program allocate_basic
  implicit none
  integer, allocatable :: a(:), b(:,:), c(:)
  integer :: n, i, j, s
  n = 10
  allocate (a(n))
  do i = 1, n
    a(i) = i
  end do
  s = 0
  do i = 1, n
    s = s + a(i)
  end do
  print *, s, allocated(a)
  deallocate (a)
  print *, allocated(a)
  allocate (b(0:2,3))
  do j = 1, 3
    do i = 0, 2
      b(i,j) = 10*i + j
    end do
  end do
  print *, b(0,1), b(2,3)
  j = 1
  print *, size(b), size(b, j), lbound(b, 1), ubound(b, j), ubound(b, 2)
  deallocate (b)
  allocate (c(-5))
  do i = 1, n - 10
    print *, 'never', i
  end do
  print *, allocated(c), size(c), lbound(c, 1), ubound(c, 1)
  deallocate (c)
end program allocate_basic
