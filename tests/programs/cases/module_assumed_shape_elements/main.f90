program main
  use shape_relay
  implicit none
  integer :: v(3) = (/ 4, 2, 3 /)
  integer :: big(6) = (/ 9, 5, 1, 7, 2, 8 /)
  print '(3a,i3)', '[', f(v), ']', len(f(v))
  print '(3a,i3)', '[', f(big(1:6:2)), ']', len(f(big(1:6:2)))
  print '(i3,1x,6i3)', size(h(big(4:6))), h(big(4:6))
  print '(3a,i3)', '[', twice(v), ']', len(twice(v))
  call direct(big)
contains
  subroutine direct(a)
    use shape_sizes
    integer, intent(in) :: a(:)
    integer :: m(2, 3)
    m = reshape(a, (/ 2, 3 /))
    print '(i3,1x,9i3)', size(r2(m)), r2(m)
    print '(3a,i3)', '[', lz(a(2:), 1), ']', len(lz(a(2:), 1))
    call g(a(3:1:-1), 'abcdefghij')
    print '(3a,i3)', '[', f(a(6:1:-1)), ']', len(f(a(6:1:-1)))
  end subroutine direct
end program main
