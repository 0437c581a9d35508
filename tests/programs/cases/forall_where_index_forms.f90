! WHERE inside FORALL reading other rows than the one it assigns, and
! FORALL index ranges that depend on an outer index: the masked triangle
! and the nested construct.
program forall_where_index_forms
  implicit none
  integer, parameter :: n = 4
  integer :: a(n,3), b(n,3), c(n,n), i, j, m
  real :: r(5,4), s(5,4)
  do i = 1, n
    do j = 1, 3
      a(i,j) = (i - 2) * j
    end do
  end do
  b = 0
  forall (i=1:n)
    where (a(i,:) > 0) b(i,:) = a(i,:) + a(n+1-i,:)
  end forall
  print '(12i4)', b
  m = 5
  do i = 1, m
    do j = 1, 4
      r(i,j) = real((i - 3) * j) + 0.5 * j
    end do
  end do
  s = -9.0
  forall (i=1:m)
    where (r(i,:) > 0.0)
      s(i,:) = r(i,:) + r(m+1-i,:)
    elsewhere
      s(i,:) = r(m+1-i,:) * 2.0
    end where
  end forall
  print '(5f7.2)', s
  c = 0
  forall (i=1:n, j=1:n, j<=i) c(i,j) = i*10 + j
  print '(16i4)', c
  c = 0
  forall (i=1:n)
    forall (j=1:i) c(i,j) = i + j
  end forall
  print '(16i4)', c
  c = 0
  forall (i=1:n)
    forall (j=i:n) c(j,i) = c(i,j) + j - i
  end forall
  print '(16i4)', c
  c = 0
  m = 0
  forall (i=1:m)
    forall (j=1:i) c(i,j) = 1
  end forall
  forall (i=1:n)
    forall (j=1:i, mod(i+j,2) == 0) c(i,j) = i*10 + j
    c(i,n) = -i
  end forall
  print '(16i4)', c
  c = 1
  forall (i=2:n, j=1:n, j<i) c(i,j) = c(j,i) + c(i-1,j)
  print '(16i4)', c
end program
