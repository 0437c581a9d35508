! CHARACTER selectors with a positional length and kind, (5, 1), in type
! declarations, components, function prefixes and IMPLICIT (refused, or read
! as a complex constant that IMPLICIT ignored), and KIND= alone (refused).
module cks
  implicit none
  type named
    character(kind=1) :: tag
    character(6, 1) :: name
  end type named
contains
  character(3, 1) function abc()
    abc = 'abcdef'
  end function abc
  function tagged(s) result(r)
    character(*, 1), intent(in) :: s
    character(len(s) + 1, kind=1) :: r
    r = '#' // s
  end function tagged
end module cks

program character_selector_forms
  use cks
  implicit character(2, 1) (c)
  character(kind=1) :: k1, k2*4
  character(kind=1), dimension(2) :: pair
  character(5, 1) :: five
  character(kind=1, len=3) :: three
  type(named) :: n
  k1 = 'xyz'
  k2 = 'abcdefg'
  pair = (/ 'p', 'q' /)
  five = '1234567'
  three = 'klmno'
  cvar = 'implicit'
  n = named('tt', 'longname')
  write(*,'(7(A,"|"))') k1, k2, pair, five, three, cvar
  write(*,'(6I3)') len(k1), len(k2), len(pair), len(five), len(three), len(cvar)
  write(*,'(A,"|",A,"|",I3)') n%tag, n%name, len(n%tag)
  write(*,'(A,"|",A,"|")') abc(), tagged('str')
end program character_selector_forms
