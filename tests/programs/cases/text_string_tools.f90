program str_tools
  implicit none
  character(len=40) :: line, word
  character(len=10) :: names(5)
  integer :: i, j, k, n
  character(len=*), parameter :: alpha = 'abcdefghijklmnopqrstuvwxyz'

  line = '  The quick  brown fox jumps  '
  write(*,'(A,I3)') 'len_trim=', len_trim(line)
  write(*,'(A,A,A)') '[', trim(adjustl(line)), ']'
  write(*,'(A,A,A)') '[', adjustr(line), ']'
  write(*,'(A,I3)') 'index quick=', index(line, 'quick')
  write(*,'(A,I3)') 'index o back=', index(line, 'o', back=.true.)
  write(*,'(A,I3)') 'index o fwd=', index(line, 'o')
  write(*,'(A,I3)') 'index empty=', index(line, '')
  write(*,'(A,I3)') 'index empty back=', index(line, '', back=.true.)
  write(*,'(A,I3)') 'scan aeiou=', scan(line, 'aeiou')
  write(*,'(A,I3)') 'scan aeiou back=', scan(line, 'aeiou', .true.)
  write(*,'(A,I3)') 'verify blank=', verify(line, ' ')
  write(*,'(A,I3)') 'verify blank back=', verify(line, ' ', back=.true.)
  write(*,'(A,I3)') 'verify alpha=', verify('abcXdef', alpha)
  write(*,'(A,I3)') 'verify all=', verify('abc', alpha)
  write(*,'(A,I3)') 'scan none=', scan('xyz', '123')
  ! split into words
  n = 0
  i = 1
  do
    j = verify(line(i:), ' ')
    if (j == 0) exit
    i = i + j - 1
    k = scan(line(i:), ' ')
    if (k == 0) k = len(line) - i + 2
    n = n + 1
    names(n) = line(i:i+k-2)
    i = i + k - 1
    if (i > len(line)) exit
  end do
  do i = 1, n
    write(*,'(I1,1X,A,A,A,I3)') i, '"', names(i), '"', len_trim(names(i))
  end do
  ! upper case conversion via ACHAR/IACHAR
  word = line
  do i = 1, len_trim(word)
    k = iachar(word(i:i))
    if (k >= iachar('a') .and. k <= iachar('z')) word(i:i) = achar(k - 32)
  end do
  write(*,'(A)') trim(word)
  write(*,'(A)') repeat('-=', 7)
  write(*,'(A,A,A)') '[', repeat('ab', 0), ']'
  write(*,'(4I4)') ichar('A'), iachar('z'), ichar(char(200)), iachar(' ')
  write(*,'(A)') char(72)//char(105)//achar(33)
  ! lexical comparisons with blank padding
  write(*,'(6L2)') 'abc' == 'abc   ', 'abc' < 'abcd', 'abc ' > 'ab', &
       lge('abc', 'abc  '), lgt('b', 'abc'), llt('', ' ')
  write(*,'(4L2)') lle('A', 'a'), llt('Z', 'a'), lge('a', 'A'), 'a' /= 'a '
  write(*,'(3L2)') llt('ab'//achar(0), 'ab'), lgt('ab'//achar(0), 'ab'), 'ab'//achar(0) > 'ab'
  ! substring forms
  word = 'Fortran95'
  write(*,'(5A)') word(1:1), '|', word(8:), '|', word(:3)
  write(*,'(A,I2,A)') '[', len(word(5:4)), ']'
  do i = 1, 9
    write(*,'(A)', advance='no') word(i:i)
  end do
  write(*,*)
  write(*,'(A)') word(len_trim(word):len_trim(word))//word(1:len_trim(word)-1)
  call reverse_print(trim(word))
  call reverse_print('')
  call reverse_print('x')
  write(*,'(A)') capitalize('hello WORLD of fortran')
contains
  subroutine reverse_print(s)
    character(len=*), intent(in) :: s
    integer :: m
    character(len=len(s)) :: r
    do m = 1, len(s)
      r(m:m) = s(len(s)-m+1:len(s)-m+1)
    end do
    write(*,'(3A,I0)') '<', r, '> ', len(r)
  end subroutine
  function capitalize(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: r
    integer :: m
    logical :: start
    start = .true.
    r = s
    do m = 1, len(s)
      if (s(m:m) == ' ') then
        start = .true.
      else
        if (start .and. lge(s(m:m), 'a') .and. lle(s(m:m), 'z')) then
          r(m:m) = achar(iachar(s(m:m)) - 32)
        else if (.not. start .and. lge(s(m:m), 'A') .and. lle(s(m:m), 'Z')) then
          r(m:m) = achar(iachar(s(m:m)) + 32)
        end if
        start = .false.
      end if
    end do
  end function
end program
