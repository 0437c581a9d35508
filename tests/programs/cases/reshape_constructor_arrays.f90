! RESHAPE of array constructors whose items are arrays, sections and
! array expressions (as SOURCE and as PAD), of INTEGER, REAL and LOGICAL.
program main
  implicit none
  integer :: k(2,2), kr(2,4), j(4), i, nb(4,4)
  real :: x(3), y(2,3)
  logical :: g(2,2), life(4,4)
  k = reshape((/ 1, 2, 3, 4 /), (/ 2, 2 /))
  j = (/ 5, 6, 7, 8 /)
  x = (/ 1.5, 2.5, 3.5 /)
  g = k > 2
  kr = reshape((/ k, k /), (/ 2, 4 /))
  write(*, '(8i3)') kr
  kr = reshape((/ j, 1, 2, 3, 4 /), (/ 2, 4 /))
  write(*, '(8i3)') kr
  kr = reshape((/ j(2:3), j + 1, 0, 0 /), (/ 2, 4 /))
  write(*, '(8i3)') kr
  write(*, '(4i3)') sum(reshape((/ j, j /), (/ 2, 4 /)), 1)
  y = reshape((/ x, 2*x /), (/ 2, 3 /), order=(/ 2, 1 /))
  write(*, '(6f6.1)') y
  write(*, '(6f6.1)') reshape((/ x(1:2) /), (/ 2, 3 /), pad=(/ x, 9.0 /))
  write(*, '(8l2)') reshape((/ g, .not. g /), (/ 8 /))
  ! Neighbour counts of a small periodic grid, as in the game of life.
  life = .false.
  life(2, 1:3) = .true.
  nb = count(reshape((/ cshift(life, 1, 1), cshift(life, -1, 1), cshift(life, 1, 2), &
                        cshift(life, -1, 2) /), (/ 4, 4, 4 /)), dim=3)
  write(*, '(4i2)') (nb(i, :), i = 1, 4)
end program
