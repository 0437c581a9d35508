program red1
  implicit none
  integer :: a(4,5), b(3,4,2), i, j, k
  real :: r(4,5)
  logical :: m(4,5)
  do j = 1, 5
    do i = 1, 4
      a(i,j) = mod(i*7 + j*3, 11) - 4
      r(i,j) = real(a(i,j)) * 0.5
    end do
  end do
  do k = 1, 2
    do j = 1, 4
      do i = 1, 3
        b(i,j,k) = i + 10*j - 7*k
      end do
    end do
  end do
  m = a > 0
  print '(5I5)', sum(a, dim=1)
  print '(4I5)', sum(a, dim=2)
  print '(5I5)', sum(a, dim=1, mask=m)
  print '(4I5)', sum(a, dim=2, mask=a < 2)
  print '(5I8)', product(a, dim=1, mask=a /= 0)
  print '(5I5)', maxval(a, dim=1)
  print '(4I5)', minval(a, dim=2)
  print '(5I5)', maxval(a, dim=1, mask=a < 0)
  print '(4I12)', minval(a, dim=2, mask=a > 100)
  print '(5I3)', count(m, dim=1)
  print '(4I3)', count(m, dim=2)
  print '(5L2)', any(m, dim=1)
  print '(4L2)', all(a > -5, dim=2)
  print '(I6)', sum(a(1:4:2, 2:5:3))
  print '(2I6)', sum(a(1:4:2, 1:5:2), dim=2)
  print '(3I6)', maxval(a(4:1:-1, 1:5:2), dim=1)
  ! rank 3
  print '(8I5)', sum(b, dim=1)
  print '(6I5)', sum(b, dim=2)
  print '(12I5)', sum(b, dim=3)
  print '(6I5)', maxval(b, dim=2, mask=mod(b,2)==0)
  print '(12I3)', count(b > 20, dim=3)
  print '(6L2)', any(b > 35, dim=2)
  print '(8L2)', all(b(1:3:2,:,:) > 0, dim=1)
  print '(4I6)', product(b(2,:,:), dim=2)
  print '(5F8.2)', sum(r, dim=1, mask=r > -1.0)
  print '(4F8.2)', maxval(r, dim=2)
  print '(F8.2)', minval(r(2:3, 2:4))
  print '(I5)', sum(a, mask=m), count(m), product(a(1:2,1:2))
  print '(2I4)', maxloc(a), minloc(a)
  print '(2I4)', maxloc(a, mask=a < 3), minloc(a, mask=a > 0)
  print '(3I4)', maxloc(b), minloc(b)
  print '(3I4)', maxloc(b(1:3:2, 2:4, :))
  print '(2I4)', maxloc(r(2:4, 1:5:2))
  print '(2I4)', minloc(a, mask=a > 100)
end program red1
