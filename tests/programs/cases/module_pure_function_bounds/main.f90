program ppurebits
  use mpurebits, only: bitset, members, padded, firsts
  implicit none
  type(bitset) :: b
  integer :: v(5) = (/ 1, 2, 3, 4, 5 /)
  b%w(1) = 5
  b%w(2) = 3
  print '(5i4)', size(members(b)), members(b)
  print '(3i4)', size(padded(b, 2), 1), size(padded(b, 2), 2), lbound(padded(b, 2), 1)
  print '(2i4)', size(firsts(v, 3)), firsts(v, 3)
  call other()
end program ppurebits
subroutine other()
  use mpurebits, only: bitset, c => card, members
  implicit none
  type(bitset) :: e
  print '(2i4)', size(members(e)), c(e)
  e%w(3) = -1
  print '(3i4)', size(members(e)), minval(members(e)), maxval(members(e))
end subroutine
