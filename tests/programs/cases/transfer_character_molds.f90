! TRANSFER into CHARACTER and derived-type MOLDs whose elements differ from
! SOURCE's: the result's elements have MOLD's length, with SIZE and
! without it (an array MOLD), from arrays and scalars.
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
end program transfer_character_molds
