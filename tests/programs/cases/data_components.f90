! DATA statements naming components: whole components, elements,
! sections, substrings, nested chains and implied DOs.
program p
  implicit none
  type inner
    integer :: v(3)
    character(len=4) :: s
  end type
  type outer
    integer :: k
    type(inner) :: in(2)
    integer :: m(2, 3)
    character(len=3) :: c(2)
  end type
  type(outer) :: o
  type(inner) :: w(3), z
  type(outer) :: e(2)
  integer :: i, j
  integer :: a(4)
  character(len=5) :: cc(2), dd(2)
  data o%k /42/
  data o%in(1)%v /1, 2, 3/, o%in(2)%v(2:3) /5, 6/, o%in(2)%v(1) /4/
  data o%m(:, 1), o%m(1, 2), o%m(2, 2) /2*0, 7, 8/, o%m(1:2, 3) /9, 10/
  data o%c(1), o%c(2) /'cat', 'dog'/
  data z%s(1:2), z%s(3:) /'pq', 'rs'/, z%v(3:1:-1) /3, 2, 1/
  data (w(i)%v(1), i = 1, 3) /10, 20, 30/
  data ((w(i)%v(j), j = 2, 3), i = 1, 3) /11, 12, 21, 22, 31, 32/
  data (w(i)%s, i = 1, 3) /'one', 'two', 'six'/
  data a(1:2) /1, 2/, a(3:) /3, 4/
  data cc(1)(1:2), cc(1)(3:5), cc(2) /'ab', 'cde', 'fghij'/
  data (e(i)%c(2)(1:2), e(i)%c(2)(3:3), e(i)%c(1), i = 1, 2) /'ab', 'c', 'def', 'gh', 'i', 'jkl'/
  data (dd(i)(2:3), dd(i)(1:1), dd(i)(4:), i = 1, 2) /'xy', 'w', 'zz', 'rs', 'q', 'tt'/
  print '(i3)', o%k
  print '(3i3)', o%in(1)%v, o%in(2)%v
  print '(6i3)', o%m
  print '(a, "|", a)', o%c
  print '(a, 3i2)', z%s, z%v
  print '(3i3)', (w(i)%v, i = 1, 3)
  print '(3a5)', w%s
  print '(4i3)', a
  print '(2a6)', cc
  print '(4a4)', (e(i)%c, i = 1, 2)
  print '(2a6)', dd
end program
