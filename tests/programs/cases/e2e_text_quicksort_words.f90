module text_tools
  implicit none
  integer, parameter :: wlen = 16
  type word_count
    character(len=wlen) :: word
    integer :: count
    integer :: first_line
  end type word_count
contains
  function lower(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: r
    integer :: i, c
    r = s
    do i = 1, len(s)
      c = iachar(s(i:i))
      if (c >= iachar('A') .and. c <= iachar('Z')) r(i:i) = achar(c + 32)
    end do
  end function lower

  subroutine next_word(line, pos, word, found)
    character(len=*), intent(in) :: line
    integer, intent(inout) :: pos
    character(len=*), intent(out) :: word
    logical, intent(out) :: found
    character(len=*), parameter :: letters = &
      'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ'''
    integer :: s, e
    found = .false.
    word = ' '
    if (pos > len(line)) return
    s = scan(line(pos:), letters(1:52))
    if (s == 0) then
      pos = len(line) + 1
      return
    end if
    s = s + pos - 1
    e = verify(line(s:), letters)
    if (e == 0) then
      e = len(line)
    else
      e = s + e - 2
    end if
    word = lower(line(s:e))
    pos = e + 1
    found = .true.
  end subroutine next_word

  subroutine add_word(tab, n, w, lineno)
    type(word_count), intent(inout) :: tab(:)
    integer, intent(inout) :: n
    character(len=*), intent(in) :: w
    integer, intent(in) :: lineno
    integer :: i
    do i = 1, n
      if (tab(i)%word == w) then
        tab(i)%count = tab(i)%count + 1
        return
      end if
    end do
    n = n + 1
    tab(n) = word_count(w, 1, lineno)
  end subroutine add_word

  logical function before(a, b)
    type(word_count), intent(in) :: a, b
    if (a%count /= b%count) then
      before = a%count > b%count
    else
      before = llt(a%word, b%word)
    end if
  end function before

  recursive subroutine quicksort(a, lo, hi)
    type(word_count), intent(inout) :: a(:)
    integer, intent(in) :: lo, hi
    type(word_count) :: pivot, t
    integer :: i, j
    if (lo >= hi) return
    pivot = a((lo + hi) / 2)
    i = lo
    j = hi
    do
      do while (before(a(i), pivot))
        i = i + 1
      end do
      do while (before(pivot, a(j)))
        j = j - 1
      end do
      if (i <= j) then
        t = a(i); a(i) = a(j); a(j) = t
        i = i + 1
        j = j - 1
      end if
      if (i > j) exit
    end do
    call quicksort(a, lo, j)
    call quicksort(a, i, hi)
  end subroutine quicksort

  function centre(s, width) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: width
    character(len=width) :: r
    integer :: l, pad
    l = len_trim(adjustl(s))
    pad = max(0, (width - l) / 2)
    r = repeat(' ', pad) // trim(adjustl(s))
  end function centre

  integer function count_char(s, c)
    character(len=*), intent(in) :: s
    character, intent(in) :: c
    integer :: p, q
    count_char = 0
    p = 1
    do
      q = index(s(p:), c)
      if (q == 0) exit
      count_char = count_char + 1
      p = p + q
      if (p > len(s)) exit
    end do
  end function count_char
end module text_tools

program word_frequency
  use text_tools
  implicit none
  character(len=72) :: text(9)
  character(len=wlen) :: w
  character(len=40) :: buf, fld
  type(word_count) :: tab(200)
  integer :: n, i, pos, nwords, ival, ios, k
  real :: rval
  logical :: found

  text(1) = 'The quick brown fox jumps over the lazy dog.'
  text(2) = '  The dog, being lazy, did not chase the fox; the fox ran.'
  text(3) = 'A fox is quick: quick foxes and quick dogs don''t agree.'
  text(4) = ''
  text(5) = 'Numbers 12 and 3.5 are not words, but "words" are words.'
  text(6) = 'IT IS THE END OF THE TEXT, it is.'
  text(7) = '   leading spaces    and   trailing   '
  text(8) = 'x-ray y-axis  z'
  text(9) = 'the THE The tHe'

  n = 0
  nwords = 0
  do i = 1, size(text)
    pos = 1
    do
      call next_word(text(i), pos, w, found)
      if (.not. found) exit
      nwords = nwords + 1
      call add_word(tab, n, trim(w), i)
    end do
  end do
  print '(a,i0,a,i0)', 'words ', nwords, ' distinct ', n
  call quicksort(tab, 1, n)
  do i = 1, min(n, 12)
    write(buf, '(a,":",i3," (line ",i1,")")') trim(tab(i)%word), tab(i)%count, tab(i)%first_line
    print '(a)', trim(buf)
  end do
  do i = 2, n
    if (before(tab(i), tab(i-1))) print *, 'not sorted at', i
  end do
  print '(a,a,a)', '[', centre('Report', 20), ']'
  print '(a,a,a)', '[', centre('   padded   ', 12), ']'
  print '(a,i0)', 'commas ', count_char(text(2), ',')
  print '(a,i0)', 'spaces line 7 ', count_char(text(7), ' ')
  print '(a,i0,1x,i0,1x,i0)', 'index ', index(text(1), 'the'), index(text(1), 'the', back=.true.), &
       index(lower(text(1)), 'the', back=.true.)
  print '(a,i0,1x,i0)', 'scan ', scan(text(8), '-'), scan(text(8), '-', back=.true.)
  print '(a,i0,1x,i0)', 'verify ', verify(text(7), ' '), verify(text(7), ' ', back=.true.)
  print '(a,i0,1x,i0)', 'len_trim ', len_trim(text(7)), len_trim(adjustl(text(7)))
  print '(a,a,a)', '<', trim(adjustr(text(8)(1:20))), '>'

  ! internal I/O: numbers out of a line and back
  buf = '  42  3.25  -7 '
  read(buf, *) ival, rval, k
  print '(a,i0,1x,f6.2,1x,i0)', 'read list ', ival, rval, k
  read(buf, '(i4,f6.2,i4)') ival, rval, k
  print '(a,i0,1x,f6.2,1x,i0)', 'read fmt ', ival, rval, k
  write(fld, '(i5.3,"|",f8.3,"|",es10.3,"|",a)') ival, rval, rval * 1000.0, 'end'
  print '(a)', trim(fld)
  fld = ' '
  write(fld, '(3(i2,:,","))') 1, 2
  print '(a)', '"' // trim(fld) // '"'
  fld = 'abc'
  read(fld(1:3), '(i3)', iostat=ios) ival
  print '(a,l1)', 'bad integer fails ', ios > 0
  buf = 'key=value; other = thing'
  k = index(buf, '=')
  print '(a,a,a,a)', trim(adjustl(buf(1:k-1))), ' -> ', trim(buf(k+1:index(buf, ';')-1)), '.'
  k = index(buf, ';')
  fld = buf(k+1:)
  k = index(fld, '=')
  print '(a,a,a,a)', trim(adjustl(fld(1:k-1))), ' -> ', trim(adjustl(fld(k+1:))), '.'
  write(buf, '(a)') repeat('ab', 5) // 'c'
  print '(a,i0)', trim(buf) // ' ', len_trim(buf)
end program word_frequency
