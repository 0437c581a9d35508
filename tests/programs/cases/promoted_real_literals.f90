! REAL(4) entities and literals promoted to REAL(8) by an option: values
! are computed and printed at double precision.
program promoted_real_literals
  implicit none
  real :: r, a(3)
  real(4) :: r4
  complex :: z
  double precision :: d
  r = 1.0/3.0
  r4 = 2.0_4/3.0_4
  a = (/ 0.1, 0.2, 0.3 /)
  z = (1.0, 3.0) / 7.0
  d = 0.1d0
  print '(6i3)', kind(r), kind(r4), kind(a), kind(z), kind(1.0), kind(1.0_4)
  print '(f17.14, f10.7)', r, r4
  print '(f17.14)', a(1) + a(2) + a(3)
  print '(2f17.14)', z
  print '(2f17.14)', sqrt(2.0), real(1) / 7
  print '(i3, f17.14)', kind(d), d
  call twice(r)
contains
  subroutine twice(x)
    real :: x
    print '(f17.14)', x * 2
  end subroutine
end program
