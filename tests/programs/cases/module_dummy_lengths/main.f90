! Uses the procedures of strs through relay: the calls pass lengths and
! bounds, the results' lengths and shapes come from the actual arguments.
program uses_lengths
  use relay
  implicit none
  character(4) :: t
  character(9) :: u
  character(6) :: w
  character(3) :: v(2)
  character(len=5), pointer :: p5
  character(len=3), allocatable :: q(:)
  real :: a(2, 3)
  integer :: k
  call fill(4, t)
  print '(a,1x,a,1x,i0)', t, grow(2), len(grow(5))
  call twice(3, w)
  print '(a)', w
  u = 'abcdefghi'
  call pair('12', 2, u(1:6))
  print '(a)', u
  call same('pqr', v)
  print '(a,1x,a)', v
  call point(5, p5)
  print '(a,1x,i0)', p5, len(p5)
  deallocate(p5)
  call keep(3, q)
  print '(i0,3(1x,a))', size(q), q
  a = reshape((/ (real(k), k = 1, 6) /), (/ 2, 3 /))
  call table(2, 2, a)
  print '(6f5.1)', a
  print '(6i4)', square(2, 2)
  print '(i0,1x,i0)', shape(square(3, 1))
end program
