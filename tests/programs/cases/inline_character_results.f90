! Internal CHARACTER functions expanded inline (-x+): the result is written
! straight into the caller's buffer, of a constant length, of a length
! or computed from the dummies;
! the result may be read back, written by an internal WRITE, or built by
! a concatenation of the callee's dummies.
program inline_character_results
  implicit none
  character(len=12) :: s, parts(3)
  character(len=5) :: five
  integer :: i
  do i = 1, 3
    parts(i) = tag(i) // tag(10 * i)
  end do
  print '(3(1x, a))', parts
  s = wrap('mid', 2)
  print '(3a)', '[', s, ']'
  print '(3a)', '[', wrap('ab', 0) // wrap('c', 1), ']'
  five = filled()
  print '(3a)', '[', five, ']'
  s = stamp(7) // '-' // stamp(12)
  print '(3a)', '[', s, ']'
  s = upper(parts(2)(1:6))
  print '(3a, i4)', '[', s, ']', len(upper('xyz'))
  print '(3a)', '[', rev(rev('abcdef')), ']'
contains
  character(len=4) function tag(n)
    integer, intent(in) :: n
    tag = 'ab'
    tag(3:4) = achar(48 + mod(n, 10)) // achar(48 + n / 10)
  end function tag
  function wrap(a, k) result(r)
    character(len=*), intent(in) :: a
    integer, intent(in) :: k
    character(len=len(a) + 2 * k) :: r
    r = repeat('<', k) // a // repeat('>', k)
  end function wrap
  character(len=5) function filled()
    integer :: j
    do j = 1, len(filled)
      filled(j:j) = achar(96 + j)
    end do
  end function filled
  character(len=6) function stamp(n)
    integer, intent(in) :: n
    write (stamp, '(a, i3.3, a)') '<', n, '>'
  end function stamp
  function upper(a) result(r)
    character(len=*), intent(in) :: a
    character(len=len(a)) :: r
    integer :: j
    r = a
    do j = 1, len(r)
      if (r(j:j) >= 'a' .and. r(j:j) <= 'z') r(j:j) = achar(iachar(r(j:j)) - 32)
    end do
  end function upper
  character(len=6) function rev(a)
    character(len=6), intent(in) :: a
    integer :: j
    do j = 1, 6
      rev(j:j) = a(7-j:7-j)
    end do
  end function rev
end program inline_character_results
