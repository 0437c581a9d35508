! An implied DO transferred as one array item, followed by an array
! expression item (built in a loop before the statement's call).
program io_implied_do_array_items
  implicit none
  integer :: i, n, k(5), m(2,3), back(7)
  real :: x(4)
  k = (/ 1, 2, 3, 4, 5 /)
  m = reshape((/ 1, 2, 3, 4, 5, 6 /), (/ 2, 3 /))
  x = (/ 0.5, 1.5, 2.5, 3.5 /)
  i = 3
  write(*, '(5I4)') (k(n), n=1,i), -k(1:2)
  write(*, '(4I4)') (k(n), n=2,5,2), abs(k(1:2) - 4)
  write(*, '(2I3,2L2)') (k(n), n=1,2), k(1:2) == 1
  write(*, '(6I3,3I4)') ((m(i,n), i=1,2), n=1,3), 10 * m(1,:)
  write(*, '(2F5.1,4F6.2)') (x(n), n=i,4), x * 2.0
  write(*, '(I3,3I4,I3)') i, (k(n), n=5,3,-1), n
  open(10, status='scratch', form='unformatted')
  write(10) (k(n), n=1,i), k(4:5) + 100
  rewind(10)
  back = 0
  read(10) back(1:5)
  print '(7I5)', back
  close(10)
end program
