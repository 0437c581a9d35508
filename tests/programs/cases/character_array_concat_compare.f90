module catcmp_funcs
contains
  function pair(n) result(r)
    integer, intent(in) :: n
    character(len=2) :: r(n)
    integer :: i
    do i = 1, n
      r(i) = achar(96 + i) // ' '
    end do
  end function pair
end module catcmp_funcs

program catcmp_forms
  use catcmp_funcs
  character(len=2) :: w(3), v(3), m(2,2)
  character(len=1) :: c(3)
  logical :: l(3), l2(2,2)
  integer :: k(3), j
  w = (/ 'a ', 'b ', 'cd' /)
  v = (/ 'a ', 'x ', 'cd' /)
  c = (/ 'z', 'y', 'z' /)
  m = reshape((/ 'p ', 'q ', 'rs', 't ' /), (/ 2, 2 /))
  ! relational operators, scalar on either side
  print *, w // 'z' == 'a z', w // 'z' /= 'a z'
  print *, w // 'z' < 'b z', w // 'z' > 'b z'
  print *, w // 'z' <= 'b z', w // 'z' >= 'b z'
  print *, 'b z' == w // 'z', 'cdz' < 'x' // w
  ! two arrays, concatenations on both sides
  print *, w // c == v // c, w // c /= w // 'z'
  print *, w // v == 'a a ', (w // 'z') // c == 'a zz'
  ! sections and array function results
  print *, w(2:3) // 'z' == 'b z', w(3:1:-2) // c(1:2) == 'cdz'
  print *, pair(3) // 'z' == 'b z', w // 'q' == pair(3) // 'q'
  ! lexical comparisons
  print *, llt(w // 'z', 'b z'), lgt(w // 'z', 'b z')
  print *, lle(w // 'z', 'b z'), lge('b z', w // c)
  ! assignment, reductions, MERGE
  l = w // 'z' == 'a z'
  print *, l
  l = .not. (w // 'z' == 'a z') .and. v // c /= 'x y'
  print *, l
  print *, count(w // 'z' /= 'a z'), any(adjustl(w) // 'x' /= 'bx'), all(w // c >= 'a')
  print *, merge(1, 0, w // 'z' == 'b z'), merge(w, v, w // c == v // c)
  print *, count(m // 'z' > 'q z', dim=1), any(m // m == 'p p ')
  l2 = m // 'z' == reshape((/ 'p z', 'q z', 'rsz', 'x z' /), (/ 2, 2 /))
  print *, l2
  ! WHERE and FORALL masks
  k = 0
  where (w // 'z' == 'a z') k = 1
  print *, k
  k = 0
  where (w // c /= v // c)
    k = 2
  elsewhere (w // 'z' == 'cdz')
    k = 3
  end where
  print *, k
  k = 0
  forall (j = 1:3, w(j) // c(j) /= 'b y') k(j) = j
  print *, k
  k = 0
  forall (j = 1:3, llt(w(j) // 'z', 'c')) k(j) = 10 * j
  print *, k
end program catcmp_forms
