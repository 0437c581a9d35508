@OPTIONS AUTODBL(05220)
! AUTODBL(05220) widens every INTEGER(4) and LOGICAL(4) entity of a
! unit, dummies too, to INTEGER(8) and LOGICAL(8) (as gfortran
! -fdefault-integer-8 does).
program autodbl_integer_entities
  implicit none
  integer :: i, j, a(3), s
  integer(2) :: h
  logical :: flags(3), f
  integer :: neg = -5, big
  data big /2147483647/
  i = 3000000
  j = i * i
  a = (/ i, j, -j /)
  h = 7
  print '(3i3)', kind(i), kind(a), kind(h)
  flags = (/ .false., j > i, .false. /)
  f = any(flags)
  print '(2i3, 4l2)', kind(f), kind(flags), flags, f
  print '(2i20)', j, huge(i)
  print '(3i20)', a
  call total(a, 3, s)
  print '(i20)', s
  print '(i4)', bit_size(j)
  big = big + 1
  print '(2i20)', neg, big
end program

@OPTIONS AUTODBL(05220)
subroutine total(v, n, s)
  implicit none
  integer :: n, v(n), s, k
  s = 0
  do k = 1, n
    s = s + v(k) * 2
  end do
  print '(2i3)', kind(n), kind(s)
end subroutine
