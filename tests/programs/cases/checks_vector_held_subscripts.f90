! Subscript checks (-Hs) of vector-subscripted sections in array
! statements and I/O lists whose other subscripts, or whose vector's
! section bounds, are function references or array elements: each is
! evaluated once, and the elements out of range are reported; the same
! forms in range, in a DO loop, in a FORALL (whose index the subscript
! reads) and in an array constructor, draw no message.
module vector_held_subscripts_m
  implicit none
  integer :: calls = 0
contains
  integer function f(k)
    integer, intent(in) :: k
    calls = calls + 1
    f = k
  end function f
end module vector_held_subscripts_m

program checks_vector_held_subscripts
  use vector_held_subscripts_m
  implicit none
  integer :: a(4,3), iv(3), jv(3), b(3), c(3,3), idx(3), k, j
  a = reshape((/ (k, k = 1, 12) /), (/ 4, 3 /))
  iv = (/ 1, 3, 5 /)
  jv = (/ 4, 2, 1 /)
  idx = (/ 1, 3, 2 /)
  b = 0
  b = a(iv, f(2))
  b = a(iv, idx(1))
  b = a(iv(idx(1):idx(2)), 1)
  print *, a(iv, f(1))
  b = a(jv, f(3))
  print *, b
  b(1:2) = a(jv(idx(3):idx(2)), idx(2))
  print *, b
  do j = 1, 3
    b = a(jv, f(j))
    print *, b
  end do
  forall (j = 1:3) c(:, j) = a(jv, idx(j))
  print *, c
  print *, a(jv, f(2))
  b = (/ a(jv, f(1)) /)
  print *, b
  print *, calls
end program checks_vector_held_subscripts
