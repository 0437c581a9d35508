module text_fmt
  implicit none
  private
  public :: split_words, justify_line, centre, word_t, hyphen_count, to_upper
  integer, parameter, public :: max_word = 24

  type word_t
    character(len=max_word) :: s = ' '
    integer :: n = 0
  end type word_t

contains

  subroutine split_words(line, words, nw)
    character(len=*), intent(in) :: line
    type(word_t), intent(inout) :: words(:)
    integer, intent(inout) :: nw
    integer :: i, j, l
    i = 1
    l = len_trim(line)
    do while (i <= l)
      j = verify(line(i:l), ' ')
      if (j == 0) exit
      i = i + j - 1
      j = scan(line(i:l), ' ')
      if (j == 0) then
        j = l + 1
      else
        j = i + j - 1
      end if
      nw = nw + 1
      words(nw)%s = line(i:j - 1)
      words(nw)%n = min(j - i, max_word)
      i = j
    end do
  end subroutine split_words

  ! spread the gaps so the line is exactly width wide; extra spaces go left first
  function justify_line(words, width, last) result(out)
    type(word_t), intent(in) :: words(:)
    integer, intent(in) :: width
    logical, intent(in) :: last
    character(len=width) :: out
    integer :: gaps, spaces, each, extra, k, pos
    out = ' '
    gaps = size(words) - 1
    spaces = width - sum(words%n)
    if (last .or. gaps == 0) then
      pos = 1
      do k = 1, size(words)
        out(pos:) = words(k)%s(1:words(k)%n)
        pos = pos + words(k)%n + 1
      end do
      return
    end if
    each = spaces / gaps
    extra = mod(spaces, gaps)
    pos = 1
    do k = 1, size(words)
      out(pos:pos + words(k)%n - 1) = words(k)%s(1:words(k)%n)
      pos = pos + words(k)%n
      if (k <= gaps) then
        pos = pos + each
        if (k <= extra) pos = pos + 1
      end if
    end do
  end function justify_line

  function centre(s, width) result(out)
    character(len=*), intent(in) :: s
    integer, intent(in) :: width
    character(len=width) :: out
    integer :: pad
    pad = (width - len_trim(adjustl(s))) / 2
    out = repeat(' ', max(pad, 0)) // adjustl(s)
  end function centre

  elemental integer function hyphen_count(w)
    type(word_t), intent(in) :: w
    integer :: i
    hyphen_count = 0
    do i = 1, w%n
      if (w%s(i:i) == '-') hyphen_count = hyphen_count + 1
    end do
  end function hyphen_count

  elemental function to_upper(s) result(u)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: u
    integer :: i, c
    u = s
    do i = 1, len(s)
      c = iachar(s(i:i))
      if (c >= iachar('a') .and. c <= iachar('z')) u(i:i) = achar(c - 32)
    end do
  end function to_upper
end module text_fmt

program justify
  use text_fmt
  implicit none
  type(word_t) :: words(400)
  character(len=120) :: line, title
  integer :: nw, ios, width, first, k, linelen, nlines, para
  integer :: widths(3) = (/ 28, 40, 17 /)
  character(len=8) :: tag

  read (*, '(a)') title
  nw = 0
  para = 0
  do
    read (*, '(a)', iostat=ios) line
    if (ios < 0) exit
    if (len_trim(line) == 0) then
      para = para + 1
      words(nw)%s(words(nw)%n + 1:) = '|'   ! paragraph mark on the last word
      cycle
    end if
    call split_words(line, words, nw)
  end do
  write (*, '("words=",i0," paragraphs=",i0," hyphens=",i0," longest=",i0)') &
       nw, para + 1, sum(hyphen_count(words(1:nw))), maxval(words(1:nw)%n)

  do k = 1, size(widths)
    width = widths(k)
    write (tag, '("w=",i2.2)') width
    write (*, '(a,1x,a)') tag, repeat('-', width)
    write (*, '(9x,a)') centre(to_upper(trim(title)), width)
    first = 1
    nlines = 0
    do while (first <= nw)
      linelen = words(first)%n
      call fill(first)
      nlines = nlines + 1
    end do
    write (*, '(a,1x,a,1x,"lines=",i0)') tag, repeat('-', width), nlines
  end do
contains
  subroutine fill(f)
    integer, intent(inout) :: f
    integer :: l, ends
    logical :: pmark
    l = f
    pmark = index(words(l)%s, '|') > 0
    do while (l < nw .and. .not. pmark)
      if (linelen + 1 + words(l + 1)%n > width) exit
      l = l + 1
      linelen = linelen + 1 + words(l)%n
      pmark = index(words(l)%s, '|') > 0
    end do
    ends = l
    write (*, '(9x,a,"|")', advance='no') justify_line(words(f:ends), width, pmark .or. ends == nw)
    if (pmark) then
      write (*, '(" P")')
    else
      write (*, '()')
    end if
    f = ends + 1
  end subroutine fill
end program justify
