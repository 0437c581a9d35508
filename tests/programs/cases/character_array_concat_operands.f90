! Array concatenations compared: assumed-length and assumed-shape dummies,
! explicit-shape dummies, ALLOCATABLE arrays, constructors, elemental
! intrinsics over them, MERGE of concatenations, IF on ANY, a masked
! assignment and an elemental function's actual.
module catcmp_dummies
contains
  subroutine show(a, b, n)
    character(len=*), intent(in) :: a(:)
    character(len=*), intent(in) :: b(n)
    integer, intent(in) :: n
    character(len=len(a)) :: s
    print *, a // 'z' == 'a z', count(b // a /= 'a a ')
    print *, llt(a // b, 'b'), a(2:) // '!' >= b(:n-1) // '!'
    s = a(1)
    print *, s // a == 'a a '
  end subroutine show

  elemental integer function ival(x)
    logical, intent(in) :: x
    ival = merge(7, 3, x)
  end function ival
end module catcmp_dummies

program catcmp_operand_forms
  use catcmp_dummies
  character(len=2), allocatable :: w(:)
  character(len=2) :: v(3), m(2,2)
  character(len=3) :: r(3)
  logical :: l(3), q(3)
  integer :: k(3), n, i
  n = 3
  allocate(w(3))
  w = (/ 'a ', 'b ', 'cd' /)
  v = (/ 'a ', 'x ', 'cd' /)
  m = reshape((/ 'p ', 'q ', 'rs', 't ' /), (/ 2, 2 /))
  call show(w, v, 3)
  print *, (/ 'a ', 'b ' /) // 'z' == w(1:2) // 'z'
  print *, w // (/ 'x', 'y', 'z' /) == 'b y'
  k = 0
  where (w // 'z' == v // 'z') k = 1
  where (w // 'z' /= v // 'z') k = k - 1
  print *, k
  print *, adjustr(w // 'z') == ' a z', m(:,1) // m(:,2) == 'p rs'
  print *, merge(w // 'z', w // 'y', w // 'z' == 'b z')
  r = merge(w // 'z', w // 'y', w // 'z' == 'b z')
  print *, r
  print *, len_trim(w // ' '), index(w // 'z', 'z')
  l = w(1:n) // 'z' == (/ ('a z', n = 1, 3) /)
  print *, l
  if (any(w // 'z' == 'cdz')) print *, 'found'
  print *, (w // 'z' == 'a z') .eqv. (w == 'a')
  q = .true.
  where (q) l = w // 'z' == 'b z'
  print *, l, ival(w // 'z' == 'b z')
  k = ival(w(3:1:-1) // 'z' /= 'cdz')
  print *, k
  do i = 1, 2
    print *, count(w(i:) // w(:4-i) > 'b')
  end do
  print *, (/ 'ab', 'cd' /) // (/ 'e', 'f' /) == (/ 'abe', 'cdx' /)
end program catcmp_operand_forms
