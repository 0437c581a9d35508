program bounds_and_views
  use bnds
  implicit none
  real, target :: a(-2:5), m(0:2, 3:6)
  type(rec), target :: rs(5)
  real, pointer :: p(:), q(:, :), px(:)
  character(len=4), pointer :: tags(:)
  character(len=6), target :: words(4)
  character(len=6), pointer :: wp(:)
  integer :: i, j
  a = (/ (real(i), i = -2, 5) /)
  write(*, '(a,2i4,1x,2i4)') 'whole ', lbound(a), ubound(a), lbound(a(:)), ubound(a(:))
  call info(a, 'actual')
  call info0(a)
  call info0(a(3:))
  p => a
  write(*, '(a,2i4,f6.1)') 'p=>a ', lbound(p), ubound(p), p(-2)
  p => a(1:)
  write(*, '(a,2i4,f6.1)') 'p=>a(1:) ', lbound(p), ubound(p), p(1)
  p => a(5:-2:-3)
  write(*, '(a,2i4,3f6.1)') 'reversed ', lbound(p), ubound(p), p
  forall (i = 0:2, j = 3:6) m(i, j) = 10 * i + j
  q => m
  write(*, '(a,4i4)') 'q bounds', lbound(q), ubound(q)
  q => m(1:, 4:5)
  write(*, '(a,4i4,4f6.1)') 'q sect', lbound(q), ubound(q), q
  write(*, '(a,2i4)') 'shape of func', lbound(ramp(3)), ubound(ramp(3))
  write(*, '(a,i4)') 'lbound dim', lbound(m, 2)
  write(*, '(a,2i4)') 'maxloc keeps 1-based ', maxloc(m)
  do i = 1, 5
    rs(i) = rec(i * 1.5, i, 'r' // achar(48 + i))
  end do
  px => rs%x
  tags => rs(2:4)%tag
  write(*, '(a,5f6.2)') 'px ', px
  px(2) = -1
  write(*, '(a,f6.2)') 'through px ', rs(2)%x
  call bump(px, 5)
  write(*, '(a,5f7.2)') 'bumped ', rs%x
  call bump(px(1:5:2), 3)
  write(*, '(a,5f7.2)') 'strided bump ', rs%x
  write(*, '(a,3(a,1x))') 'tags ', tags
  tags(2)(2:) = 'XYZ'
  write(*, '(a,a)') 'rs(3)%tag ', rs(3)%tag
  words = (/ 'alpha ', 'beta  ', 'gamma ', 'delta ' /)
  wp => words(4:1:-1)
  write(*, '(4(a,1x))') wp
  write(*, '(4(a,1x))') wp(:)(2:3)
  wp(1)(1:1) = 'D'
  write(*, '(a)') words(4)
  write(*, '(a,l1,l1,l1)') 'assoc ', associated(px, rs%x), associated(wp, words), associated(tags, rs(2:4)%tag)
end program bounds_and_views
