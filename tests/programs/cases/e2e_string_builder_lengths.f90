! A string-building toolkit: CHARACTER functions whose result lengths are
! expressions of their arguments, padding, centring, searching.
module strbuild
  implicit none
  private
  public :: pad_left, pad_right, centre, repeat_sep, join2, upper, &
            last_word, strip_chars, squeeze, count_sub, replace_all, box_line
contains
  function pad_left(s, w, fill) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: w
    character, intent(in) :: fill
    character(len=max(w, len_trim(s))) :: r
    integer :: n
    n = len_trim(s)
    r = repeat(fill, max(w - n, 0)) // s(1:n)
  end function pad_left

  function pad_right(s, w) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: w
    character(len=w) :: r
    r = s
  end function pad_right

  function centre(s, w) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: w
    character(len=w) :: r
    integer :: n, lft
    n = len_trim(adjustl(s))
    lft = max((w - n) / 2, 0)
    r = repeat(' ', lft) // trim(adjustl(s))
  end function centre

  function repeat_sep(s, n, sep) result(r)
    character(len=*), intent(in) :: s, sep
    integer, intent(in) :: n
    character(len=n*len(s) + max(n-1, 0)*len(sep)) :: r
    integer :: k, p
    p = 1
    do k = 1, n
      r(p:p+len(s)-1) = s
      p = p + len(s)
      if (k < n) then
        r(p:p+len(sep)-1) = sep
        p = p + len(sep)
      end if
    end do
  end function repeat_sep

  function join2(a, b, sep) result(r)
    character(len=*), intent(in) :: a, b, sep
    character(len=len_trim(a) + len(sep) + len_trim(b)) :: r
    r = trim(a) // sep // trim(b)
  end function join2

  function upper(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: r
    integer :: k, c
    do k = 1, len(s)
      c = iachar(s(k:k))
      if (c >= iachar('a') .and. c <= iachar('z')) c = c - 32
      r(k:k) = achar(c)
    end do
  end function upper

  function last_word(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len_trim(s)) :: r
    r = s(index(trim(s), ' ', back=.true.) + 1:len_trim(s))
  end function last_word

  ! drop leading and trailing characters in set
  function strip_chars(s, set) result(r)
    character(len=*), intent(in) :: s, set
    character(len=len(s)) :: r
    integer :: i, j
    i = verify(s, set)
    j = verify(s, set, back=.true.)
    if (i == 0) then
      r = ''
    else
      r = s(i:j)
    end if
  end function strip_chars

  ! collapse runs of blanks to one
  function squeeze(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: r
    integer :: k, p
    logical :: prev_blank
    r = ''
    p = 0
    prev_blank = .true.
    do k = 1, len_trim(s)
      if (s(k:k) == ' ') then
        if (prev_blank) cycle
        prev_blank = .true.
      else
        prev_blank = .false.
      end if
      p = p + 1
      r(p:p) = s(k:k)
    end do
  end function squeeze

  pure integer function count_sub(s, sub)
    character(len=*), intent(in) :: s, sub
    integer :: p, q
    count_sub = 0
    p = 1
    do
      q = index(s(p:), sub)
      if (q == 0) exit
      count_sub = count_sub + 1
      p = p + q + len(sub) - 1
      if (p > len(s)) exit
    end do
  end function count_sub

  function replace_all(s, old, new) result(r)
    character(len=*), intent(in) :: s, old, new
    character(len=len(s) + (len(s) / max(len(old), 1)) * max(len(new) - len(old), 0)) :: r
    integer :: p, q, o
    r = ''
    p = 1; o = 1
    do
      q = index(s(p:), old)
      if (q == 0) exit
      r(o:) = s(p:p+q-2) // new
      o = o + q - 1 + len(new)
      p = p + q - 1 + len(old)
    end do
    if (p <= len(s)) r(o:) = s(p:)
  end function replace_all

  function box_line(s, w) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: w
    character(len=w+4) :: r
    r = '| ' // pad_right(s, w) // ' |'
  end function box_line
end module strbuild

program strings_main
  use strbuild
  implicit none
  character(len=40) :: line
  character(len=*), parameter :: text = '  the   quick brown   fox  '
  character(len=12) :: names(5)
  integer :: k, p

  write (*, '(a,a,a)') '[', pad_left('42', 6, '0'), ']'
  write (*, '(a,a,a)') '[', pad_left('toolong', 3, '*'), ']'
  write (*, '(a,i0)') 'len pad_left = ', len(pad_left('abc', 8, ' '))
  write (*, '(a,a,a)') '[', centre('title', 15), ']'
  write (*, '(a,a,a)') '[', centre('  even  ', 10), ']'
  write (*, '(a,a,a)') '[', repeat_sep('ab', 4, ', '), ']'
  write (*, '(a,i0)') 'len repeat_sep = ', len(repeat_sep('xyz', 3, ' - '))
  write (*, '(a,a,a)') '[', repeat_sep('q', 0, '+'), ']'
  write (*, '(a,a,a)') '[', join2('alpha   ', 'beta  ', '::'), ']'
  write (*, '(a,a)') 'upper: ', upper('Mixed Case 123 z')
  write (*, '(a,a,a)') '[', trim(last_word('one two three')), ']'
  write (*, '(a,i0)') 'len last_word = ', len(last_word('one two three   '))
  write (*, '(a,a,a)') '[', trim(strip_chars('--==core==--', '-=')), ']'
  write (*, '(a,a,a)') '[', trim(strip_chars('----', '-')), ']'
  write (*, '(a,a,a)') '[', trim(squeeze(text)), ']'
  write (*, '(a,a,a)') '[', adjustr(text), ']'
  write (*, '(a,a,a)') '[', adjustl(text), ']'
  write (*, '(a,i0)') 'count "an" in banana: ', count_sub('banana', 'an')
  write (*, '(a,i0)') 'count "aa" in aaaaa: ', count_sub('aaaaa', 'aa')
  write (*, '(a,a,a)') '[', trim(replace_all('a.b.c.d', '.', ' -> ')), ']'
  write (*, '(a,a,a)') '[', trim(replace_all('x==y==z', '==', '=')), ']'
  write (*, '(a,i0)') 'len replace = ', len(replace_all('a.b.c', '.', '...'))

  ! searching
  line = 'path/to/some/file.name.txt'
  write (*, '(a,i0)') 'first /: ', index(line, '/')
  write (*, '(a,i0)') 'last /:  ', index(line, '/', back=.true.)
  write (*, '(a,a)') 'basename: ', trim(line(index(line, '/', back=.true.)+1:))
  p = index(line, '.', back=.true.)
  write (*, '(a,a)') 'extension: ', trim(line(p+1:))
  write (*, '(a,i0)') 'scan vowels: ', scan(line, 'aeiou')
  write (*, '(a,i0)') 'scan vowels back: ', scan(line, 'aeiou', back=.true.)
  write (*, '(a,i0)') 'verify letters: ', verify(line, 'abcdefghijklmnopqrstuvwxyz')
  write (*, '(a,i0)') 'verify back: ', verify(trim(line), 'tx.', back=.true.)
  write (*, '(a,i0)') 'scan none: ', scan(line, '#!')

  ! ordering by ASCII regardless of native collation
  names = (/ 'pear        ', 'Apple       ', 'apple       ', 'banana      ', 'Zebra       ' /)
  write (*, '(a,5l2)') 'lge pear: ', (lge(names(k), 'pear'), k = 1, 5)
  write (*, '(a,5l2)') 'llt b:    ', (llt(names(k), 'b'), k = 1, 5)
  write (*, '(a,l2,l2)') 'lle/lgt:  ', lle('abc', 'abc  '), lgt('abd', 'abc')
  write (*, '(a)') repeat('=', 20)
  do k = 1, 5
    write (*, '(a)') box_line(upper(trim(names(k))), 14)
  end do
  write (*, '(a)') repeat('=', 20)
end program strings_main
