! Array intrinsic calls (CSHIFT, EOSHIFT, PACK, RESHAPE, MATMUL) given an
! array constructor with section or whole-array items, inside an array
! expression with other array operands: each call runs before the
! statement's loop with its constructor built.
program arrcallctor
  implicit none
  integer :: v(3), mv2(7), w2(2), i
  logical :: lm(3)
  integer :: m(2, 3)
  mv2 = (/ 10, 20, 30, 40, 50, 60, 70 /)
  w2 = 5
  lm = (/ .true., .false., .true. /)
  v = mv2(1:3) + cshift((/ w2, 9 /), 1)
  write (*, '(3(1X, I0))') v
  v = mv2(1:3) + eoshift((/ mv2(5:6), 9 /), 1)
  write (*, '(3(1X, I0))') v
  v = mv2(1:3) + sum(reshape((/ mv2(1:5), 9 /), (/ 3, 2 /)), 2)
  write (*, '(3(1X, I0))') v
  v = mv2(1:3) * cshift((/ mv2(5:6), 9 /) + 1, 1) - pack(mv2(2:4), lm, (/ mv2(5:6), 9 /))
  write (*, '(3(1X, I0))') v
  v = mv2(1:3) + matmul(reshape((/ mv2(5:6), 9, 1, 2, 3 /), (/ 3, 2 /)), (/ 1, 1 /))
  write (*, '(3(1X, I0))') v
  do i = 1, 2
    m(i, :) = mv2(i:i+2) - cshift((/ mv2(i:i+1), i /), -i)
  end do
  write (*, '(6(1X, I0))') m
  where (lm) v = v + eoshift((/ w2, -1 /), -1, 7)
  write (*, '(3(1X, I0))') v
end program arrcallctor
