! Character intrinsic functions: searches, trimmed lengths, adjustment,
! lexical comparisons and the string-valued TRIM and REPEAT; searches in a
! dummy of assumed length.
program character_functions
  character(len=8) :: s, t, u
  character(len=7) :: w
  character(len=3) :: set
  character(len=2) :: ab
  character(len=6) :: r6
  integer :: i, j, k, n
  logical :: back, l1, l2, l3, l4
  s = '  ab c'
  w = 'fortran'
  set = 'tr'
  ab = 'ab'
  back = .true.
  n = len_trim(s)
  print *, n, len_trim(w), len_trim('   ')
  i = scan(w, set)
  j = scan(w, set, back)
  k = scan(w, 'xyz')
  print *, i, j, k
  i = verify(w, 'fo')
  j = verify(w, 'nar', .true.)
  k = verify(ab, 'ba')
  print *, i, j, k
  i = index(w, 'r')
  j = index(w, 'r', back)
  k = index(w, 'rt')
  print *, i, j, k, index(s, ' ', .true.)
  t = adjustl(s)
  u = adjustr(s)
  print *, '[', t, '] [', u, ']'
  t = trim(s)
  print *, '[', t, ']', len_trim(t)
  r6 = repeat(ab, 3)
  print *, '[', r6, ']'
  l1 = llt(ab, w); l2 = lgt(ab, w); l3 = lle(ab, 'ab '); l4 = lge('b', ab)
  print *, l1, l2, l3, l4
  u = 'x abcab'
  call searches(u)
  call searches(u(2:6))
contains
  subroutine searches(a)
    character(len=*) :: a
    print *, len_trim(a), index(a, 'ab', .true.), scan(a, 'c'), verify(a, ' x'), llt(a, 'y'), len(a)
  end subroutine
end program
