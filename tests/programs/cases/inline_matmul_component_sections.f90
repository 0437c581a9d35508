! MATMUL and RESHAPE inline of sections of array components (constant
! triplets and subscripts): a row or column subscript makes a vector
! operand; parts reached through elements of structure arrays; INTEGER
! and REAL(4); RESHAPE with ORDER and PAD.
program inline_component_sections
  implicit none
  type inner
    real(8) :: b(3,2)
  end type
  type pair
    real(8) :: a(3,4)
    type(inner) :: y
    integer :: k(4,4)
    real :: r(2,3)
  end type
  type(pair) :: t, x(2)
  real(8) :: d(2,2), e(3,2), v(4), w(2)
  integer :: i, j, ik(2,2)
  real :: rr(2,2)
  real(8) :: r4(4,2), q(2,2)
  integer :: m(3,2)
  do j = 1, 4
    do i = 1, 3
      t%a(i,j) = i * j + 0.5d0
    end do
  end do
  t%y%b = reshape((/ (real(i, 8), i = 1, 6) /), (/ 3, 2 /))
  x(2)%y%b = 2 * t%y%b
  x(1)%a = -t%a
  t%k = reshape((/ (i - 8, i = 1, 16) /), (/ 4, 4 /))
  t%r = reshape((/ (0.25 * i, i = 1, 6) /), (/ 2, 3 /))
  d = matmul(t%a(1:2, 1:3), t%y%b(:, 1:2))
  print '(4F9.2)', d
  e = matmul(x(1)%a(:, 2:4), x(2)%y%b)
  print '(6F9.2)', e
  d = matmul(t%a(1:3:2, 1:4:2), t%a(2:3, 3:4))
  print '(4F9.2)', d
  v = matmul(t%a(2, 1:3), t%a(1:3, :))
  print '(4F9.2)', v
  w = matmul(t%y%b(1:2, :), t%a(1:2, 4))
  print '(2F9.2)', w
  ik = matmul(t%k(1:2, 2:4), t%k(2:4, 1:3:2))
  print '(4I6)', ik
  rr = matmul(t%r(:, 1:3), transpose(t%r(:, 1:3)))
  print '(4F9.3)', rr
  r4 = reshape(t%a(1:2, :), (/ 4, 2 /))
  print '(8F7.2)', r4
  q = reshape(t%a(3, 1:4), (/ 2, 2 /), order = (/ 2, 1 /))
  print '(4F7.2)', q
  m = reshape(t%k(2:4, 1:3:2), (/ 3, 2 /), pad = (/ 0 /))
  print '(6I4)', m
end program
