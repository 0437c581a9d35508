module strings
  implicit none
contains
  function reverse(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: r
    integer :: i, n
    n = len(s)
    do i = 1, n
      r(i:i) = s(n-i+1:n-i+1)
    end do
  end function reverse

  function join(words, sep) result(r)
    character(len=*), intent(in) :: words(:)
    character(len=*), intent(in) :: sep
    character(len=size(words) * (len(words) + len(sep))) :: r
    integer :: i, p, l
    p = 0
    r = ' '
    do i = 1, size(words)
      l = len_trim(words(i))
      r(p+1:p+l) = words(i)(1:l)
      p = p + l
      if (i < size(words)) then
        r(p+1:p+len(sep)) = sep
        p = p + len(sep)
      end if
    end do
  end function join

  subroutine split(line, seps, words, n)
    character(len=*), intent(in) :: line, seps
    character(len=*), intent(out) :: words(:)
    integer, intent(out) :: n
    integer :: p, q, l
    n = 0
    p = 1
    l = len_trim(line)
    do while (p <= l)
      q = verify(line(p:l), seps)
      if (q == 0) exit
      p = p + q - 1
      q = scan(line(p:l), seps)
      if (q == 0) then
        q = l + 1
      else
        q = p + q - 1
      end if
      n = n + 1
      words(n) = line(p:q-1)
      p = q
    end do
  end subroutine split

  pure integer function vowels(s)
    character(len=*), intent(in) :: s
    integer :: i
    vowels = 0
    do i = 1, len(s)
      select case (s(i:i))
      case ('a', 'e', 'i', 'o', 'u', 'A', 'E', 'I', 'O', 'U')
        vowels = vowels + 1
      end select
    end do
  end function vowels

  character(len=8) function classify(w)
    character(len=*), intent(in) :: w
    select case (w(1:1))
    case ('0':'9')
      classify = 'number'
    case ('a':'m', 'A':'M')
      classify = 'first'
    case ('n':'z', 'N':'Z')
      classify = 'second'
    case default
      classify = 'other'
    end select
  end function classify

  subroutine replace_all(s, old, new)
    character(len=*), intent(inout) :: s
    character(len=*), intent(in) :: old, new
    integer :: p, start
    start = 1
    do
      p = index(s(start:), old)
      if (p == 0) exit
      p = p + start - 1
      s = s(1:p-1) // new // s(p+len(old):)
      start = p + len(new)
      if (start > len(s)) exit
    end do
  end subroutine replace_all
end module strings

program string_suite
  use strings
  implicit none
  character(len=20) :: words(10), table(3)
  character(len=60) :: line, out
  character(len=12) :: cells(4)
  character(len=3) :: short
  integer :: n, i, vals(4), ios
  real :: r(3)

  line = 'alpha, beta;;gamma  delta,42 Zulu'
  call split(line, ' ,;', words, n)
  print '(a,i0)', 'words: ', n
  do i = 1, n
    print '(i2,1x,a,1x,a,i2)', i, words(i)(1:8), classify(words(i)), vowels(trim(words(i)))
  end do
  print '(a)', '[' // trim(join(words(1:n), ' + ')) // ']'
  print '(i0)', len(join(words(1:n), '--'))
  print '(a)', reverse('stressed') // '|' // reverse(trim(words(3)))
  out = 'the cat sat on the mat with the hat'
  call replace_all(out, 'the', 'a')
  print '(a)', trim(out)
  call replace_all(out, 'at', 'oat')
  print '(a)', trim(out)

  ! multi-record internal write and read
  write(table, '(a,i3)') 'row', 1, 'row', 2, 'row', 3
  do i = 1, 3
    print '(a)', '<' // table(i) // '>'
  end do
  read(table, '(3x,i3)') vals(1:3)
  print '(3i4)', vals(1:3)
  write(cells, '(f12.4)') 3.14159, -2.5, 1.0e3, 0.0
  print '(4a)', cells
  read(cells, *) r
  print '(3f10.3)', r
  line = '10 20 / 30'
  vals = -1
  read(line, *) vals
  print '(4i4)', vals
  line = '1,,3'
  vals = 7
  read(line, *, iostat=ios) vals(1:3)
  print '(3i4,i3)', vals(1:3), ios
  short = 'abcdef'
  print '(a,a,a)', '"', short, '"'
  print '(a,l1,l1,l1)', 'compare ', 'abc' == 'abc   ', lgt('b', 'abc'), 'ab' < 'abc'
  print '(a,i0,1x,i0)', 'ichar ', ichar('A'), iachar(achar(200))
  print '(a)', adjustr('  right') // '|' // adjustl('  left  ') // '|'
  print '(a,a)', repeat('=-', 6), repeat('x', 0)
  line = ' '
  line(5:9) = 'hello'
  line(3:7) = line(5:9)
  print '(a)', '[' // trim(line) // ']'
end program string_suite
