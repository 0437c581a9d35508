program e2
  real :: v(3)
  real, allocatable :: w(:)
  v = (/ 1., 2., 3.0 /)
  allocate(w(2)); w = 5
  call show(v)
  print '(2f6.1)', w * 2
contains
  subroutine show(a)
    real :: a(:)
    print '(3f6.1)', a + 1
    print '(3f6.1)', sqrt(a * a)
  end subroutine
end program
