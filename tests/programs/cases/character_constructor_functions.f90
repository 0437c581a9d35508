! CHARACTER array constructors whose first item is a user function
! reference: of a declared length, of a length from its dummy, in an
! implied DO, beside constants and variables.
module ccf_names
  implicit none
contains
  function tag(i) result(s)
    integer, intent(in) :: i
    character(len=3) :: s
    s = repeat(achar(96 + i), 3)
  end function
  function stars(n) result(s)
    integer, intent(in) :: n
    character(len=n) :: s
    s = repeat('*', n)
  end function
  function num(k) result(s)
    integer, intent(in) :: k
    character(len=4) :: s
    write (s, '(i4)') k
  end function
end module
program character_constructor_functions
  use ccf_names
  implicit none
  character(len=3) :: c(3), d
  character(len=4) :: e(2)
  character(len=2) :: p(4)
  integer :: k, n
  d = 'zz'
  c = (/ tag(1), 'xyz', d /)
  print '(3("[",a,"]"))', c
  c = (/ tag(2), tag(3), tag(4) /)
  print '(3("[",a,"]"))', c
  k = 7
  e = (/ num(k), num(k * 3) /)
  print '(2("[",a,"]"))', e
  c = (/ (tag(k), k = 1, 3) /)
  print '(3("[",a,"]"))', c
  n = 2
  p = (/ stars(n), (stars(n), k = 1, 2), 'ab' /)
  print '(4("[",a,"]"))', p
  p(2:3) = (/ stars(n), (stars(k), k = n, n) /)
  print '(4("[",a,"]"))', p
  c(2:3) = (/ tag(5), d /)
  print '(3("[",a,"]"))', c
  print '(i3, 1x, a)', size((/ (tag(k), k = 1, n + 1) /)), tag(n) // 'q'
end program
