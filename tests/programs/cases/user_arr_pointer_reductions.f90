module rmod
  implicit none
contains
  subroutine stats(a, d)
    real(kind(1d0)), intent(in) :: a(:,:,:)
    integer, intent(in) :: d
    print '(A,I2,3I3)', ' dim', d, shape(a)
    print '(6F10.4)', sum(a, dim=d)
    print '(6F10.4)', maxval(a, dim=d, mask=a < 0.5d0)
    print '(6I3)', maxloc(a, dim=d), minloc(a, dim=d, mask=a > 0.1d0)
    print '(6F12.6)', product(a + 1d0, dim=d)
    print '(6I3)', count(a > 0.3d0, dim=d)
  end subroutine stats
  subroutine cstats(z)
    complex(kind(1d0)), intent(in) :: z(:,:)
    print '(2F12.5)', sum(z, dim=1), product(z, dim=2)
    print '(2F12.5)', sum(z, mask=abs(z) > 1d0), dot_product(z(:, 1), z(:, 2))
    print '(2F12.5)', matmul(z, z(1, :))
  end subroutine cstats
end module rmod

program ptrred
  use rmod
  implicit none
  real(kind(1d0)), target :: t(5,4,3)
  real(kind(1d0)), pointer :: p(:,:,:), q(:,:)
  real(kind(1d0)), allocatable :: al(:,:)
  complex(kind(1d0)) :: z(3,3)
  integer :: i, j, k
  do k = 1, 3
    do j = 1, 4
      do i = 1, 5
        t(i,j,k) = mod(real(i*j + 3*k, kind(1d0)) * 0.37d0, 1d0)
      end do
    end do
  end do
  do k = 1, 3
    call stats(t, k)
  end do
  p => t(1:5:2, 4:1:-1, 2:3)
  print '(3I3)', shape(p), lbound(p), ubound(p)
  call stats(p, 2)
  call stats(t(2:4, :, 3:3), 3)
  q => t(2, :, :)
  print '(4F10.4)', sum(q, dim=2), maxval(q, dim=1)
  print '(2I3)', maxloc(q), minloc(q, mask=q > 0.5d0)
  allocate(al(-1:3, 0:2))
  al = t(:, 1:3, 1)
  print '(2I3)', maxloc(al), lbound(al), ubound(al)
  print '(5I3)', maxloc(al, dim=2), minloc(al, dim=1)
  print '(F10.4)', sum(al(-1:3:2, 2)), minval(al(:, 1:2))
  do j = 1, 3
    do i = 1, 3
      z(i,j) = cmplx(real(i, kind(1d0)) * 0.5d0, real(j - i, kind(1d0)), kind(1d0))
    end do
  end do
  call cstats(z)
  call cstats(z(3:1:-2, 1:3:2))
  call cstats(transpose(z))
end program ptrred
