program intrinsic_subroutine_sections
  implicit none
  real, target :: a(10)
  real :: m(4,5)
  double precision :: d(3,4)
  real, allocatable :: h(:)
  real, pointer :: p(:)
  integer :: v(10), i, n, seed(40), put(40)
  a = -1.0
  call random_number(a(2:8:3))
  write (*, '(a, l2, 7f5.1)') ' strided:', all(a(2:8:3) >= 0.0 .and. a(2:8:3) < 1.0), &
       a(1), a(3:4), a(6:7), a(9:10)
  m = -1.0
  call random_number(m(2:3, 2:4))
  write (*, '(a, l2, f5.1, 2l2)') ' rank 2:', all(m(2:3, 2:4) >= 0.0 .and. m(2:3, 2:4) < 1.0), &
       sum(m(:, 1)), all(m(1, :) == -1.0), all(m(4, :) == -1.0)
  d = -1.0d0
  call random_number(d(:, 3))
  write (*, '(a, l2, 3f5.1)') ' column:', all(d(:, 3) >= 0.0d0 .and. d(:, 3) < 1.0d0), &
       sum(d(:, 1:2)), sum(d(:, 4)), real(count(d == -1.0d0))
  allocate (h(6))
  h = 5.0
  call random_number(h)
  write (*, '(a, l2)') ' allocatable:', all(h >= 0.0 .and. h < 1.0)
  p => a(1:10:9)
  call random_number(p)
  write (*, '(a, l2, f5.1)') ' pointer:', all(p >= 0.0 .and. p < 1.0), a(3)
  v = -7
  call date_and_time(values=v(2:9))
  write (*, '(a, 2i3, l2)') ' values:', v(1), v(10), v(2) > 2000 .and. v(3) >= 1 .and. v(3) <= 12
  call random_seed(size=n)
  seed = -3
  call random_seed(get=seed(2:n+1))
  put = 0
  put(2:n+1) = seed(2:n+1)
  call random_seed(put=put(2:n+1))
  write (*, '(a, 2i3, l2)') ' seed:', seed(1), seed(n+2), n <= 38
end program intrinsic_subroutine_sections
