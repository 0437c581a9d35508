module text_tools
  implicit none
  integer, parameter :: wlen = 16
  character(len=*), parameter :: letters = &
       'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ'''

  type word_entry
    character(len=wlen) :: word
    integer :: count
    integer :: first_line
  end type word_entry

contains

  subroutine make_lower(s)
    character(len=*), intent(inout) :: s
    integer :: i, c
    do i = 1, len(s)
      c = ichar(s(i:i))
      if (c >= ichar('A') .and. c <= ichar('Z')) s(i:i) = char(c + 32)
    end do
  end subroutine make_lower

  ! Next word of line at or after pos; pos moves past it. Empty when none.
  subroutine next_word(line, pos, word, wl)
    character(len=*), intent(in) :: line
    integer, intent(inout) :: pos
    character(len=*), intent(out) :: word
    integer, intent(out) :: wl
    integer :: s, e
    word = ' '
    wl = 0
    if (pos > len(line)) return
    s = scan(line(pos:), letters)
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
    wl = e - s + 1
    word = line(s:e)
    call make_lower(word)
    pos = e + 1
  end subroutine next_word

  subroutine add_word(table, n, w, lineno)
    type(word_entry), intent(inout) :: table(:)
    integer, intent(inout) :: n
    character(len=*), intent(in) :: w
    integer, intent(in) :: lineno
    integer :: i
    do i = 1, n
      if (table(i)%word == w) then
        table(i)%count = table(i)%count + 1
        return
      end if
    end do
    n = n + 1
    table(n) = word_entry(w, 1, lineno)
  end subroutine add_word

  logical function before(a, b)
    type(word_entry), intent(in) :: a, b
    if (a%count /= b%count) then
      before = a%count > b%count
    else
      before = llt(a%word, b%word)
    end if
  end function before

  recursive subroutine quicksort(a, lo, hi)
    type(word_entry), intent(inout) :: a(:)
    integer, intent(in) :: lo, hi
    type(word_entry) :: pivot, tmp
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
        tmp = a(i); a(i) = a(j); a(j) = tmp
        i = i + 1
        j = j - 1
      end if
      if (i > j) exit
    end do
    call quicksort(a, lo, j)
    call quicksort(a, i, hi)
  end subroutine quicksort

  function centred(s, width) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: width
    character(len=width) :: r
    integer :: l, pad
    l = len_trim(adjustl(s))
    pad = max(0, (width - l) / 2)
    r = ' '
    r(pad+1:) = adjustl(s)
  end function centred

  ! n as left-adjusted digits.
  function int_text(n) result(r)
    integer, intent(in) :: n
    character(len=12) :: r
    write(r, '(I12)') n
    r = adjustl(r)
  end function int_text

end module text_tools

program word_frequency
  use text_tools
  implicit none
  type(word_entry) :: table(300)
  character(len=120) :: line, header, report
  character(len=wlen) :: w
  character(len=8) :: field
  integer :: ios, n, lineno, pos, wl, i, top, longest, nwords, nchars, k
  integer :: keyword_at, in_line, busiest, busiest_count
  real :: mean

  ! The first line is "TOP <n>": how many entries to print.
  read(*, '(A)') header
  header = adjustl(header)
  keyword_at = index(header, 'TOP')
  read(header(keyword_at+3:), *) top
  write(*, '(A,I3)') 'entries to print:', top

  n = 0
  lineno = 0
  nwords = 0
  nchars = 0
  longest = 0
  busiest = 0
  busiest_count = -1
  do
    read(*, '(A)', iostat=ios) line
    if (ios /= 0) exit
    lineno = lineno + 1
    pos = 1
    in_line = 0
    do while (pos <= len_trim(line))
      call next_word(line, pos, w, wl)
      if (wl == 0) exit
      in_line = in_line + 1
      nwords = nwords + 1
      nchars = nchars + wl
      longest = max(longest, wl)
      call add_word(table, n, trim(w), lineno)
    end do
    if (in_line > busiest_count) then
      busiest_count = in_line
      busiest = lineno
    end if
  end do

  write(*, '(A)') trim(centred('Word frequencies', 40))
  write(*, '(A,I4,A,I4,A,I4)') 'lines', lineno, '  words', nwords, '  distinct', n
  mean = real(nchars) / real(max(nwords, 1))
  write(report, '(A,F6.2,A,I3)') 'mean length', mean, ' longest', longest
  write(*, '(A)') trim(report)
  write(*, '(A,I3,A,I3,A)') 'busiest line', busiest, ' (', busiest_count, ' words)'

  call quicksort(table, 1, n)

  do i = 1, min(top, n)
    field = int_text(table(i)%count)
    write(*, '(I3,1X,A,1X,A,A,I3)') i, table(i)%word, trim(field), &
         '  first on line', table(i)%first_line
  end do

  ! Words that occur only once, in order, on one line.
  report = ' '
  k = 1
  do i = 1, n
    if (table(i)%count == 1 .and. table(i)%first_line <= 3) then
      if (k + len_trim(table(i)%word) > len(report)) exit
      report(k:) = trim(table(i)%word) // ','
      k = len_trim(report) + 2
    end if
  end do
  k = len_trim(report)
  if (k > 0) report(k:k) = '.'
  write(*, '(A)') 'single (lines 1-3): ' // trim(report)

  ! Search and parse numbers again from a built string.
  write(line, '(3(I5,1X))') n, nwords, lineno
  read(line, *) i, k, pos
  write(*, '(A,3I6)') 'reread:', i, k, pos
  write(*, '(A,I3,I3,I3)') 'index/scan/verify:', index('the cat sat', 'at', back=.true.), &
       scan('hello, world', ',;'), verify('aaabc', 'a')
end program word_frequency
