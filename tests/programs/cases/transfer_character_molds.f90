! TRANSFER into CHARACTER and derived-type MOLDs whose elements differ from
! SOURCE's: the result's elements have MOLD's length, with SIZE and
! without it (an array MOLD), from arrays and scalars; a CHARACTER scalar
! MOLD of another length than SOURCE's elements; a CHARACTER SOURCE into an
! array MOLD without SIZE.
program transfer_character_molds
  implicit none
  type pair
    integer :: x, y
  end type pair
  character(len=2) :: a(3)
  character(len=3) :: b(2), mold(5)
  character(len=4) :: w(2), v(3)
  type(pair) :: p(2), q
  integer :: i(4), n
  character(len=1) :: c(5)
  character(len=12) :: s
  integer :: iv(2)
  a = (/ 'ab', 'cd', 'ef' /)
  b = transfer(a, 'xyz', 2)
  print '(2a)', b
  b = 'zzz'
  b = transfer(a, mold)
  print '(2a)', b
  n = size(transfer(a, w))
  w = transfer(a, w)
  print '(i2,1x,a,a2)', n, w(1), w(2)
  print '(2a)', transfer('abcdef', mold, 2)
  i = (/ 1684234849, 1751606885, 7, -8 /)
  v = 'zzzz'
  v(1:2) = transfer(i, 'abcd', 2)
  print '(3a)', v
  p = transfer(i, q, 2)
  print '(4i11)', p
  c = (/ 'a', 'b', 'c', 'd', 'e' /)
  s = transfer(c, s(1:5))
  print '(a,"|")', s
  print '(a,"|",i2)', transfer(c, 'xyz'), len(transfer(c, 'xyz'))
  c = transfer('vwxyz', c)
  print '(5a)', c
  print '(i2,1x,3a)', size(transfer('abcdefgh', b)), transfer('abcdefghi', b)
  iv = transfer('ABCDEFGH', iv)
  print '(2z9)', iv
  print '(i2)', size(transfer('ABCDEFGHI', iv))
  call assumed(s(1:3))
contains
  subroutine assumed(t)
    character(len=*), intent(in) :: t
    character(len=1) :: r(len(t))
    r = transfer(t, r)
    print '(3(a,";"))', r
    print '(i2)', size(transfer(t // t, r))
  end subroutine assumed
end program transfer_character_molds
