! A REAL(8) or INTEGER(4) place is stored in a loop and part of it is read
! at once through an EQUIVALENCE of another width: the narrow read must
! see the value just stored.
program wide_store_narrow_read
  implicit none
  real(8) :: x
  integer :: k(2)
  integer :: w
  integer(2) :: h(2)
  integer :: i, nneg, nbig, sumk
  equivalence (x, k)
  equivalence (w, h)
  nneg = 0
  nbig = 0
  sumk = 0
  do i = -3, 3
    x = real(i, 8) - 0.5d0
    if (k(2) < 0) nneg = nneg + 1
  end do
  do i = 1, 6
    w = i * 65536 + i
    if (h(2) > 3) nbig = nbig + 1
    sumk = sumk + h(1)
  end do
  print '(3i6)', nneg, nbig, sumk
  do i = -2, 2
    print '(i3,f6.1)', i, sign(1.5d0, real(i, 8) - 0.5d0)
  end do
end program
