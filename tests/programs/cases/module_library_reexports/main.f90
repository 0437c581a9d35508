program main
  use facade
  implicit none
  type(point) :: a, b, c
  type(poly) :: pg
  type(node), pointer :: head => null()
  real(dp) :: v(5)
  integer :: i
  a = point(3.0_dp, 4.0_dp)
  b = point(1.0_dp, -1.0_dp)
  c = a + b
  print '(2f8.3)', c%x, c%y
  c = a + 0.5_dp
  print '(2f8.3)', c%x, c%y
  print '(f8.3)', norm(a)
  v = (/ 1.0_dp, 2.0_dp, 3.0_dp, 4.0_dp, 5.0_dp /)
  print '(f8.3)', norm(v)
  print '(f8.3)', a .dot. b
  print '(f10.4)', area(2.0_dp)
  print '(i0)', tally
  call bump()
  call bump(by=5)
  print '(i0)', tally
  call make_poly(pg, 4, name='quad')
  print '(a,1x,i0,1x,i0)', trim(pg%name), pg%n, tally
  print '(4f8.3)', pg%pts%x
  print '(4f8.3)', pg%w
  print '(5f8.3)', smooth(v)
  print '(a,"|")', padded('ab  ', 3)
  print '(i0)', len(padded('xyz', 2))
  print '(7i4)', upto(7)
  print '(3i4)', upto(3, lo=10)
  print '(a)', label(42)
  do i = 1, 4
    call push(head, i*i)
  end do
  print '(i0)', total(head)
  call inner()
contains
  subroutine inner()
    type(point) :: q
    q = point(1.0_dp, 1.0_dp) + point(2.0_dp, 2.0_dp)
    print '(f8.3)', norm(q)
    call bump(100)
    print '(i0)', tally
  end subroutine
end program main
