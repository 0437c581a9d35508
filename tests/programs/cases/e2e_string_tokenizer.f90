module tok_mod
  implicit none
  integer, parameter :: maxtok = 20
contains
  subroutine tokenize(line, toks, ntok)
    character(len=*), intent(in) :: line
    character(len=16), intent(out) :: toks(maxtok)
    integer, intent(out) :: ntok
    integer :: i, start, l
    ntok = 0
    l = len_trim(line)
    i = 1
    do while (i <= l)
      if (line(i:i) == ' ' .or. line(i:i) == ',') then
        i = i + 1
        cycle
      end if
      start = i
      do while (i <= l)
        if (line(i:i) == ' ' .or. line(i:i) == ',') exit
        i = i + 1
      end do
      ntok = ntok + 1
      toks(ntok) = line(start:i-1)
    end do
  end subroutine tokenize
  function upper(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: r
    integer :: i, c
    r = s
    do i = 1, len(s)
      c = iachar(s(i:i))
      if (c >= iachar('a') .and. c <= iachar('z')) r(i:i) = achar(c - 32)
    end do
  end function upper
  function reverse(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: r
    integer :: i, n
    n = len(s)
    do i = 1, n
      r(i:i) = s(n-i+1:n-i+1)
    end do
  end function reverse
  function center(s, w) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: w
    character(len=w) :: r
    integer :: pad, ls
    ls = len_trim(adjustl(s))
    pad = (w - ls) / 2
    r = repeat(' ', pad) // trim(adjustl(s))
  end function center
  logical function isnum(s)
    character(len=*), intent(in) :: s
    isnum = verify(trim(s), '0123456789+-.eE') == 0 .and. len_trim(s) > 0 &
         .and. scan(s, '0123456789') > 0
  end function isnum
end module tok_mod

program tokfmt
  use tok_mod
  implicit none
  character(len=80) :: line, buf
  character(len=16) :: toks(maxtok)
  integer :: n, i, ival, ios
  real :: rval, total
  line = 'alpha, 42 beta  -3.5e1,gamma 7 delta,, 100'
  call tokenize(line, toks, n)
  write(*,'(a,i3)') 'ntok=', n
  total = 0.0
  do i = 1, n
    if (isnum(toks(i))) then
      read(toks(i), *, iostat=ios) rval
      total = total + rval
      write(*,'(i2,1x,a,1x,f10.3)') i, toks(i), rval
    else
      write(*,'(i2,1x,a,1x,a,1x,a)') i, toks(i), upper(trim(toks(i))), reverse(trim(toks(i)))
    end if
  end do
  write(*,'(a,f10.3)') 'total=', total
  write(buf, '(a,i5.3,a,f8.2,a)') '[', 7, '|', total, ']'
  write(*,'(a)') trim(buf)
  read(buf(2:6), '(i5)') ival
  write(*,'(a,i6)') 'ival=', ival
  write(*,'(a,a,a)') '<', center('mid', 11), '>'
  write(*,'(a,i3,i3,i3)') 'idx', index(line, 'beta'), index(line, 'a', back=.true.), scan(line, ',')
  write(*,'(a)') adjustr(toks(1)) // '|'
  write(*,'(3a)') (trim(toks(i))//':', i=1,3)
  buf = ' '
  write(buf, '(3(i3,:,","))') 1, 2, 3
  write(*,'(a)') trim(buf)
  write(buf, '(es10.3,1x,en12.3,1x,g12.5)') 12345.678, 12345.678, 0.0012345
  write(*,'(a)') trim(buf)
  write(*,'(a,l1,l1)') 'cmp', 'abc' < 'abd', lle('b', 'a')
end program tokfmt
