! Elemental subroutine calls with array actuals: INTENT(INOUT) and
! INTENT(OUT) elements given back, sections, rank 2, scalars broadcast,
! assumed-shape and automatic arrays.
program elemental_user_subroutines
  implicit none
  real :: a(4), b(4), x(3), fr(3)
  integer :: k(4), n(2, 3), ip(3), i
  a = (/ 1., 2., 3., 4. /)
  b = (/ 10., 20., 30., 40. /)
  call swap(a, b)
  print '(4f7.2)', a, b
  call swap(a(1:2), b(3:4))
  print '(4f7.2)', a, b
  x = (/ 1.25, 2.5, 3.75 /)
  call split(x, ip, fr)
  print '(3i4, 3f7.2)', ip, fr
  call split(x * 2, part=fr, whole=ip)
  print '(3i4, 3f7.2)', ip, fr
  k = (/ 1, 2, 3, 4 /)
  call bump(k, 10)
  print '(4i5)', k
  call bump(k(2:4:2), k(1:3:2))
  print '(4i5)', k
  n = reshape((/ (i, i = 1, 6) /), (/ 2, 3 /))
  call bump(n, 100)
  print '(6i5)', n
  call bump(n(:, 2), n(:, 1))
  print '(6i5)', n
  call bump(n(1, :), 1)
  print '(6i5)', n
  k = (/ 1, 2, 3, 4 /)
  call through_dummy(k(1:4:2))
  print '(4i5)', k
  call automatic(5, fr)
  print '(3f7.2)', fr
contains
  subroutine through_dummy(c)
    integer, intent(inout) :: c(:)
    call bump(c, c + 10)
  end subroutine
  subroutine automatic(m, y)
    integer, intent(in) :: m
    real, intent(out) :: y(3)
    real :: t(m)
    integer :: j
    t = (/ (j * 1.25, j = 1, m) /)
    call split(t(m:3:-1), ip, y)
    print '(3i4)', ip
  end subroutine
  elemental subroutine swap(p, q)
    real, intent(inout) :: p, q
    real :: t
    t = p
    p = q
    q = t
  end subroutine
  elemental subroutine split(y, whole, part)
    real, intent(in) :: y
    integer, intent(out) :: whole
    real, intent(out) :: part
    whole = int(y)
    part = y - whole
  end subroutine
  elemental subroutine bump(c, by)
    integer, intent(inout) :: c
    integer, intent(in) :: by
    c = c + by
  end subroutine
end program
