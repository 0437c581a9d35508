module word_tools
  implicit none
  integer, parameter :: wl = 10
contains
  recursive function qsort_chars(s) result(r)
    character(len=1), intent(in) :: s(:)
    character(len=1) :: r(size(s))
    character(len=1) :: p
    if (size(s) <= 1) then
      r = s
      return
    end if
    p = s(size(s) / 2 + 1)
    r = (/ qsort_chars(pack(s, s < p)), pack(s, s == p), qsort_chars(pack(s, s > p)) /)
  end function qsort_chars
  function signature(w) result(sig)
    character(len=*), intent(in) :: w
    character(len=wl) :: sig
    character(len=1) :: c(len_trim(w))
    integer :: i
    do i = 1, size(c)
      c(i) = w(i:i)
    end do
    c = qsort_chars(c)
    sig = ' '
    do i = 1, size(c)
      sig(i:i) = c(i)
    end do
  end function signature
  recursive subroutine permute(prefix, rest, count, first)
    character(len=*), intent(in) :: prefix, rest
    integer, intent(inout) :: count
    character(len=*), intent(inout) :: first
    integer :: i
    if (len(rest) == 0) then
      count = count + 1
      if (count <= 3) first = trim(first) // ' ' // prefix
      return
    end if
    do i = 1, len(rest)
      if (index(rest(:i-1), rest(i:i)) > 0) cycle
      call permute(prefix // rest(i:i), rest(:i-1) // rest(i+1:), count, first)
    end do
  end subroutine permute
  subroutine sort_words(w)
    character(len=*), intent(inout) :: w(:)
    character(len=len(w)) :: t
    integer :: i, j
    do i = 2, size(w)
      t = w(i)
      j = i - 1
      do while (j > 0)
        if (llt(w(j), t) .or. w(j) == t) exit
        w(j + 1) = w(j)
        j = j - 1
      end do
      w(j + 1) = t
    end do
  end subroutine sort_words
end module word_tools

program anagram_report
  use word_tools
  implicit none
  character(len=wl) :: words(10), sigs(10), grp(10)
  character(len=40) :: lines(4), buf, firsts
  character(len=12) :: right(3)
  logical :: used(10)
  integer :: i, j, n, cnt, lens(10)
  words = (/ 'listen    ', 'silent    ', 'enlist    ', 'google    ', 'inlets    ', &
             'banana    ', 'tinsel    ', 'gogole    ', 'abc       ', 'cab       ' /)
  do i = 1, size(words)
    sigs(i) = signature(words(i))
  end do
  lens = len_trim(words)
  write (*, '(a,10i3)') 'lengths', lens
  used = .false.
  do i = 1, size(words)
    if (used(i)) cycle
    n = 0
    do j = i, size(words)
      if (sigs(j) == sigs(i)) then
        n = n + 1; grp(n) = words(j); used(j) = .true.
      end if
    end do
    call sort_words(grp(1:n))
    write (*, '(a,a,i2,a,10(1x,a))') sigs(i)(1:lens(i)), ':', n, ' ->', (trim(grp(j)), j = 1, n)
  end do
  write (lines, '(a,i3)') ('word', i, i = 1, 4)
  write (*, '(4(a,"|"))') (trim(lines(i)), i = 1, 4)
  write (lines, '(3(a6))') words(1:7)
  do i = 1, 4
    write (*, '(i1,3a)') i, ' [', trim(lines(i)), ']'
  end do
  buf = 'abcdefghij'
  buf(3:8) = buf(1:6)
  write (*, '(2a)') 'overlap right ', trim(buf)
  buf = 'abcdefghij'
  buf(1:6) = buf(3:8)
  write (*, '(2a)') 'overlap left  ', trim(buf)
  right = adjustr((/ 'left        ', '  mid       ', 'r           ' /))
  write (*, '(3("[",a,"]"))') right
  write (*, '(a,9i3)') 'scan', scan(right, 'dim'), scan(right, 'e', back=.true.), verify(right, ' ')
  cnt = 0; firsts = ''
  call permute('', 'aabc', cnt, firsts)
  write (*, '(a,i4,2a)') 'distinct perms', cnt, ' first:', trim(firsts)
  write (*, '(a,l2,l2,l2)') 'lexical', lgt('apple', 'Apple'), lle('abc', 'abc  '), llt('zeta', 'zetas')
  write (*, '(a,a)') 'sorted chars ', signature('compiler')
  write (*, '(2a)') 'repeat ', repeat('ab', 3) // repeat('-', 0) // 'c'
  write (*, '(a,i3)') 'max len', maxval(len_trim(words), mask=words(:)(1:1) /= 'g')
end program anagram_report
