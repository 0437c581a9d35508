! CHARACTER array expressions: concatenations in output lists, as actual
! arguments and assigned; elementwise character intrinsics of arrays,
! sections and assumed-shape dummies, alone and inside other expressions.
program character_array_expressions
  implicit none
  character(len=4) :: a(3), b(3)
  character(len=6) :: names(3), m(2,2)
  integer :: k(3), j(2,2)
  logical :: l(3)
  a = (/ 'ab  ', 'cde ', 'fghi' /)
  names = (/ '  x   ', 'yy    ', '   zzz' /)
  m(1,1) = 'ab    '; m(2,1) = ' cd   '; m(1,2) = '  ef  '; m(2,2) = 'g     '
  print '(3(a,"|"))', a // 'x'
  print '(3(a,"|"))', trim(a(1)) // a
  print '(3(a,"|"))', a // trim(a(1))
  print '(a)', adjustl(names)
  b = a // '!'
  print '(3(a,"|"))', b
  b = trim(a(1)) // a
  print '(3(a,"|"))', b
  b(2:3) = a(1:2)(2:3)
  print '(3(a,"|"))', b
  call assumed(a // '+')
  call explicit(a(3:1:-1) // '-')
  k = len_trim(names) + 1
  print '(3i4)', k
  k = 1
  k = k + len_trim(names)
  print '(3i4)', k, len_trim(names) * len_trim(names)
  print '(3i4)', len_trim(names(3:1:-1)), index(names, 'z', back=.true.)
  print '(3i4)', scan(names, 'yz'), verify(names, ' x'), index(names // 'z', 'z')
  l = lge(names, 'y')
  print '(3l2)', l, llt(names, 'y'), len_trim(names) > 2
  k = 5
  where (len_trim(names) > 2) k = 0
  print '(3i4)', k
  j = len_trim(m)
  print '(4i4)', j
  print '(4(a,"|"))', adjustl(m)
  print '(3(a,"|"))', adjustr(names(1:2)), adjustl(names(3))
  print '(3(a,"|"))', adjustl(names // 'q')
  print '(3i4)', len_trim(adjustl(names))
  print '(3(a,"|"))', adjustr(names((/ 3, 1, 2 /))(2:5)), adjustl(names((/ 2, 3 /)))
  names = adjustr(names)
  print '(3(a,"|"))', names
  call dummy(names)
contains
  subroutine assumed(x)
    character(len=*) :: x(:)
    print '(3(a,"|"))', x
  end subroutine
  subroutine explicit(x)
    character(len=5) :: x(3)
    print '(3(a,"|"))', x
  end subroutine
  subroutine dummy(x)
    character(len=*) :: x(:)
    print '(3i4)', len_trim(x), len_trim(x(2:3)) - 1
    print '(3(a,"|"))', adjustl(x)
  end subroutine
end program
