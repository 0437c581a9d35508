! Subscript checks (-Hs) of INTEGER(1) and INTEGER(8) vector subscripts, of
! arrays, components and input lists: each element out of range is
! reported (an INTEGER(8) one past the 32-bit range too, not as its low
! bits); vectors in range draw no message. Values read out of range are
! not printed; the array is followed by another, to take the store out of
! range.
program checks_vector_widths
  implicit none
  type t
    integer :: m(4)
  end type
  type(t) :: r
  integer :: a(5), b(3), i, above
  common /held/ a, above
  integer(8) :: iv8(3)
  integer(1) :: iv1(3)
  integer(8), allocatable :: av8(:)
  a = (/ (i, i = 1, 5) /)
  r%m = (/ 6, 7, 8, 9 /)
  iv8 = (/ 5_8, 1_8, 3_8 /)
  iv1 = (/ 4_1, 2_1, 1_1 /)
  print *, a(iv8), a(iv1), r%m(iv1)
  read (*, *) a(iv1)
  print *, a
  iv8(2) = 7
  b = a(iv8)
  print *, b(1), b(3)
  iv1(3) = -2
  b = a(iv1)
  print *, b(1:2)
  iv8(2) = 4294967299_8
  b = a(iv8)
  print *, b(3)
  allocate (av8(2))
  av8 = (/ 0_8, 3_8 /)
  b(1:2) = r%m(av8)
  print *, b(2)
  iv1(3) = 6
  read (*, *) a(iv1)
  print *, a, above
end program checks_vector_widths
