! -Hs on arrays whose bounds stand in an array descriptor: constant
! subscripts inside run-time bounds draw no compile-time message, and
! elements, sections and substrings outside them are reported at run time.
program checks_described_subscripts
  implicit none
  real, allocatable :: a(:,:)
  real, pointer :: p(:), q(:)
  real, target :: t(6)
  character(len=4), allocatable :: w(:)
  integer :: i, s
  allocate(a(0:2, 3), w(2), q(-2:2))
  a = 1.0
  t = 2.0
  w = 'abcd'
  q = (/ (real(i), i = -2, 2) /)
  print '(4f6.1)', q(-2), q(2), a(0,1), sum(q(-2:-1))
  p => t(2:5)
  s = 0
  do i = 1, 4
    s = s + int(a(i-1, 2))
  end do
  print '(i3)', s
  do i = 1, 5
    p(i) = real(i)
  end do
  print '(2a)', w(3-1)(2:3), w(i-5)(3:i-1)
  print '(6f5.1)', t
  i = 0
  print '(f6.1)', sum(p(i+1:i+5))
end program checks_described_subscripts
