! Internal callees with CHARACTER dummies, expanded inline (-x+): a dummy of
! assumed length takes the call's length of its actual, one of constant
! length the first characters of the actual; the actual is substituted
! whether it is a variable, an element, a substring, a constant or an
! expression, and a dummy handed on to another call keeps its length. An
! explicit-shape array dummy of constant length is substituted too, also
! when its length differs from the actual's (sequence association).
program inline_character_dummies
  implicit none
  character(len=10) :: s, names(3)
  character(len=4) :: t, w(4)
  character(len=4) :: pairs(3)
  integer :: i, n, total
  s = 'abcdefghij'
  call first_up(s, n)
  print '(3a, i4)', '[', s, ']', n
  call stamp(s)
  print '(3a)', '[', s, ']'
  names(1) = 'one'
  names(2) = 'two'
  names(3) = 'three'
  total = 0
  do i = 1, 3
    call first_up(names(i), n)
    total = total + count_of(names(i), 'E') + n
  end do
  print '(3(1x, a), i4)', names, total
  t = 'wxyz'
  call first_up(s(3:6), n)
  call swap_ends(t)
  print '(4a, i4)', s, ' ', t, ' ', n
  print '(i4, i4, i4)', count_of('hello world', 'o'), count_of(t // s, 'W'), count_of(trim(names(3)) // '!', 'E')
  n = 5
  call fill(s, n, '*')
  print '(3a)', '[', s, ']'
  call relay(s(2:), n)
  print '(3a, i4)', '[', s, ']', n
  print '(l2, l2)', same('abc', 'abc  '), same(t, 'zxyw')
  w = (/ 'abcd', 'efgh', 'ijkl', 'mnop' /)
  do i = 1, 3
    call shift_in(w, i)
  end do
  pairs = 'zz'
  call halves(pairs)
  print '(4(1x, a), 1x, 3a)', w, pairs
contains
  subroutine shift_in(a, m)
    integer :: m
    character(len=4) :: a(4)
    a(m)(1:1) = 'Z'
    a(m + 1) = a(m)(2:3) // '!'
  end subroutine shift_in
  subroutine halves(b)
    character(len=2) :: b(6)
    b(2) = 'qr'
    b(5)(2:2) = b(2)(1:1)
  end subroutine halves
  subroutine first_up(a, k)
    character(len=*) :: a
    integer :: k
    k = len(a) * 10 + len_trim(a)
    if (a(1:1) >= 'a' .and. a(1:1) <= 'z') a(1:1) = achar(iachar(a(1:1)) - 32)
  end subroutine first_up
  subroutine stamp(b)
    character(len=3) :: b
    b(3:3) = b(1:1)
    b = b(2:3) // '#'
  end subroutine stamp
  integer function count_of(a, c)
    character(len=*), intent(in) :: a
    character(len=1), intent(in) :: c
    integer :: j
    count_of = 0
    do j = 1, len(a)
      if (a(j:j) == c) count_of = count_of + 1
    end do
  end function count_of
  subroutine swap_ends(a)
    character(len=*) :: a
    character(len=1) :: c
    c = a(1:1)
    a(1:1) = a(len(a):len(a))
    a(len(a):len(a)) = c
  end subroutine swap_ends
  subroutine fill(a, m, c)
    character(len=*) :: a
    integer :: m
    character :: c
    a(m:) = repeat(c, len(a) - m + 1)
  end subroutine fill
  subroutine relay(a, k)
    character(len=*) :: a
    integer :: k
    call first_up(a, k)
    a(len(a)-1:) = 'ZZ'
  end subroutine relay
  logical function same(a, b)
    character(len=*), intent(in) :: a, b
    same = a == b
  end function same
end program inline_character_dummies
