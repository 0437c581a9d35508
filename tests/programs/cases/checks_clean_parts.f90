! A program without faults prints the same with and without run-time
! checks: components referenced by DO variables, sections and substrings,
! array assignments whose subscripts are expressions, a WHERE construct,
! substrings of sections, implied DOs and a FORALL with variable
! increments, and vector subscripts in range.
module clean_parts
  implicit none
  type item
    integer :: v(4)
    character(len=8) :: s
  end type item
end module clean_parts

program checks_clean_parts
  use clean_parts
  implicit none
  type(item) :: t, list(3)
  character(len=3) :: words(4)
  integer :: a(8), b(8), iv(3), i, k, n
  do i = 1, 4
    t%v(i) = i * i
  end do
  t%s = 'abcdefgh'
  do k = 1, 3
    list(k) = t
    list(k)%v(k) = -k
  end do
  n = 8
  k = 2
  a = (/ (i, i = 1, n) /)
  b = 0
  b(k+1:n) = a(1:n-k) + a(k:n-1)
  a(2:n-1) = a(1:n-2)
  forall (i = 1:n:k) b(i) = -b(i)
  where (a(k:n) > 4)
    b(1:n-k+1) = b(1:n-k+1) + a(1:n-k+1)
  elsewhere
    b(1:n-k+1) = 0
  end where
  words = (/ 'one', 'two', 'six', 'ten' /)
  iv = (/ 3, 1, 2 /)
  print *, words(k:4)(k:3), words(1:3)(1:k)
  print *, t%v(2:4), t%s(k:k+2), list(k)%v(k), list(3)%v(1:3:k)
  print *, a
  print *, b
  print *, (a(i), i = n, 1, -k), a(iv)
end program checks_clean_parts
