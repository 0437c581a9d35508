! Function prefixes whose CHARACTER length is a parenthesised constant or
! an expression of the dummies, in external, module and internal
! functions; the callers see the length through an interface or USE.
module padding
contains
  character(len=2*n) function doubled(c, n)
    character, intent(in) :: c
    integer, intent(in) :: n
    integer :: i
    do i = 1, 2*n
      doubled(i:i) = c
    end do
  end function doubled
  character(len=k + 2) function bracket(s, k)
    character(len=*), intent(in) :: s
    integer, intent(in) :: k
    bracket = '<' // s(1:k) // '>'
  end function bracket
end module padding

character*(5) function five(n)
  integer n
  five = 'abcdefg'
  five(n:n) = '-'
end function five

character(len=n) function cut(s, n)
  character(len=*) s
  integer n
  cut = s
end function cut

program prefix_length_expressions
  use padding
  implicit none
  interface
    character*(5) function five(n)
      integer n
    end function
    function cut(s, n)
      character(len=*) s
      integer n
      character(len=n) cut
    end function
  end interface
  integer :: k
  print '(3a)', '[', doubled('x', 3), ']'
  print '(3a)', '[', bracket('word', 4), ']'
  print '(3a)', '[', five(2), ']'
  do k = 0, 4, 2
    print '(3a, i3)', '[', cut('abcdef', k), ']', len(cut('abcdef', k))
  end do
  print '(3a)', '[', inner(3), ']'
  print '(i3)', len(bracket(doubled('y', 2), 3))
contains
  character(len=m + 1) function inner(m)
    integer, intent(in) :: m
    inner = repeat('z', m) // '!'
  end function inner
end program prefix_length_expressions
