module geo
  implicit none
  type pt
    real :: x, y
    integer :: tag(3)
  end type pt
contains
  elemental complex function rot(z, k)
    complex, intent(in) :: z
    integer, intent(in) :: k
    rot = z * (0.0, 1.0) ** k
  end function rot
  elemental logical function inside(p, r)
    type(pt), intent(in) :: p
    real, intent(in) :: r
    inside = p%x**2 + p%y**2 <= r**2
  end function inside
  function scaled(a, s) result(b)
    real, intent(in) :: a(:,:)
    real, intent(in) :: s
    real :: b(size(a,1), size(a,2))
    b = a * s
  end function scaled
  function colnorm(a) result(r)
    complex, intent(in) :: a(:,:)
    real :: r(size(a,2))
    r = sqrt(sum(abs(a)**2, dim=1))
  end function colnorm
  subroutine info(a)
    integer, intent(in) :: a(0:, 2:)
    print '(A,2I3,A,2I3,A,I3)', ' lb', lbound(a), ' ub', ubound(a), ' n', size(a, 2)
    print '(4I4)', sum(a, dim=1), maxloc(a(:, 2))
    print '(4I4)', a(ubound(a,1), :)
  end subroutine info
end module geo

program elem2
  use geo
  implicit none
  complex :: z(3,2), w(3)
  type(pt) :: pts(5)
  real :: a(2,3), b(2,3)
  integer :: k(3,4), i, j
  logical :: lm(2,2), ln(2,2)
  do j = 1, 2
    do i = 1, 3
      z(i,j) = cmplx(real(i), real(j) - 1.5)
    end do
  end do
  print '(2F8.3)', rot(z(:, 1), (/ 1, 2, 3 /))
  print '(2F8.3)', rot(z, 1)
  w = rot(z(3:1:-1, 2), 2) + conjg(z(:, 1))
  print '(2F8.3)', w
  print '(3F8.3)', colnorm(z), colnorm(z(1:3:2, :))
  print '(2F8.3)', sqrt(z(:, 2))
  print '(2F8.3)', exp(z(1:2, 1)), log(z(2:3, 2))
  print '(3F8.3)', abs(z(:, 1)), aimag(z(:, 2)), real(z(2, :))
  print '(2F8.3)', sum(z * conjg(z), dim=2)
  print '(2F8.3)', matmul(transpose(z), w)
  print '(2F8.3)', dot_product(w, z(:, 2))
  do i = 1, 5
    pts(i)%x = real(i) - 3.0
    pts(i)%y = real(mod(i, 2)) * 1.5
    pts(i)%tag = (/ i, 2*i, 3*i /)
  end do
  print '(5L2)', inside(pts, 2.0)
  print '(I3)', count(inside(pts, 1.5)), sum(pts%tag(2)), maxval(pts(2:5)%tag(3))
  print '(5F6.2)', pts%x, merge(pts%y, -1.0, inside(pts, 2.0))
  print '(5I4)', maxloc(pts%x, mask=inside(pts, 2.0)), minloc(pts(5:1:-1)%x)
  a = reshape((/ 1.0, -2.0, 3.0, -4.0, 5.0, -6.0 /), (/ 2, 3 /))
  b = scaled(a, 0.5) + scaled(transpose(transpose(a)), 2.0)
  print '(3F7.2)', b
  print '(3F7.2)', sum(scaled(a(:, 3:1:-1), -1.0), dim=1)
  do j = 1, 4
    do i = 1, 3
      k(i,j) = i * 10 + j
    end do
  end do
  call info(k)
  call info(k(1:3:2, 2:4))
  lm = reshape((/ .true., .false., .true., .true. /), (/ 2, 2 /))
  ln = transpose(lm)
  print '(4L2)', matmul(lm, ln), lm .neqv. ln
  print '(2L2)', dot_product(lm(:, 1), ln(:, 2)), dot_product(lm(1, :), lm(2, :))
  print '(4I5)', matmul(k(:, 1:2), reshape((/ 1, 0, -1, 2 /), (/ 2, 2 /)))
  print '(3I5)', matmul(reshape((/ 1, 2, 3 /), (/ 1, 3 /)), k(:, 2:4))
end program elem2
