! MATMUL of a column by a row whose product's byte size passes 2**32
! stops with 912 instead of writing past the storage of the wrapped size.
program matmul_result_wrap
  implicit none
  real, allocatable :: a(:, :), b(:, :)
  integer :: n
  n = 3
  allocate (a(n, 1), b(1, n))
  a = 2
  b = 1
  print *, sum(matmul(a, b))
  deallocate (a, b)
  n = 65537
  allocate (a(n, 1), b(1, n))
  a = 2
  b = 1
  print *, sum(matmul(a, b))
  print *, 'not reached'
end program matmul_result_wrap
