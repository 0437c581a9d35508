module char_classes
  implicit none
  integer, parameter :: c_other = 0, c_digit = 1, c_alpha = 2, c_space = 3, c_dot = 4, &
                        c_quote = 5, c_sign = 6, c_e = 7
contains
  elemental integer function classify(ch)
    character(len=1), intent(in) :: ch
    integer :: ic
    ic = ichar(ch)
    if (ic >= ichar('0') .and. ic <= ichar('9')) then
      classify = c_digit
    else if (ch == 'e' .or. ch == 'E') then
      classify = c_e
    else if ((ic >= ichar('a') .and. ic <= ichar('z')) .or. (ic >= ichar('A') .and. ic <= ichar('Z')) &
             .or. ch == '_') then
      classify = c_alpha
    else if (ch == ' ' .or. ic == 9) then
      classify = c_space
    else if (ch == '.') then
      classify = c_dot
    else if (ch == '''') then
      classify = c_quote
    else if (ch == '+' .or. ch == '-') then
      classify = c_sign
    else
      classify = c_other
    end if
  end function classify
  function upper(s) result(u)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: u
    integer :: i, ic
    u = s
    do i = 1, len(s)
      ic = ichar(s(i:i))
      if (ic >= ichar('a') .and. ic <= ichar('z')) u(i:i) = achar(ic - 32)
    end do
  end function upper
end module char_classes

module lexers
  use char_classes
  implicit none
  ! number FSM states: 1 start, 2 int, 3 dot seen, 4 frac, 5 e seen, 6 e sign, 7 exp digits, 0 reject
  integer, parameter :: num_table(0:7, 7) = reshape( (/ &
  ! other digit alpha space dot quote sign e
       0,   2,    0,    0,    3,  0,    0,   0, &   ! 1
       0,   2,    0,    0,    4,  0,    0,   5, &   ! 2
       0,   4,    0,    0,    0,  0,    0,   0, &   ! 3
       0,   4,    0,    0,    0,  0,    0,   5, &   ! 4
       0,   7,    0,    0,    0,  0,    6,   0, &   ! 5
       0,   7,    0,    0,    0,  0,    0,   0, &   ! 6
       0,   7,    0,    0,    0,  0,    0,   0 /), (/ 8, 7 /))
  logical, parameter :: num_accept(7) = (/ .false., .true., .false., .true., .false., .false., .true. /)
contains
  integer function scan_number(s, pos) result(last)
    character(len=*), intent(in) :: s
    integer, intent(in) :: pos
    integer :: st, i
    st = 1; last = pos - 1
    do i = pos, len(s)
      st = num_table(classify(s(i:i)), st)
      if (st == 0) exit
      if (num_accept(st)) last = i
    end do
  end function scan_number
  subroutine tokenize(line, ntok)
    character(len=*), intent(in) :: line
    integer, intent(out) :: ntok
    integer :: i, j, cl, n
    character(len=8) :: kind
    i = 1; ntok = 0
    n = len_trim(line)
    do while (i <= n)
      cl = classify(line(i:i))
      j = i
      select case (cl)
      case (c_space)
        i = i + 1
        cycle
      case (c_digit, c_dot)
        j = scan_number(line, i)
        if (j < i) then
          kind = 'punct'; j = i
        else
          kind = 'number'
        end if
      case (c_alpha, c_e)
        do while (j < n)
          if (all(classify(line(j+1:j+1)) /= (/ c_alpha, c_e, c_digit /))) exit
          j = j + 1
        end do
        kind = 'name'
      case (c_quote)
        j = index(line(i+1:), '''')
        if (j == 0) then
          kind = 'badstr'; j = n
        else
          kind = 'string'; j = i + j
        end if
      case default
        kind = 'punct'
      end select
      ntok = ntok + 1
      write (*, '(2x,a8,a,a,a)') kind, '[', line(i:j), ']'
      i = j + 1
    end do
  end subroutine tokenize
end module lexers

program lexer_bank
  use lexers
  implicit none
  character(len=60) :: lines(5), path, ext
  integer :: k, nt, slash, dot, total
  lines(1) = 'x1 = 3.25e-2 * rate + .5'
  lines(2) = 'call Solve(n_max, 1.E3, ''done'')'
  lines(3) = 'y = 12. - 7e + 4.e+'
  lines(4) = 'msg = ''unterminated'
  lines(5) = '   '
  total = 0
  do k = 1, size(lines)
    write (*, '(a,i1,3a)') 'line ', k, ': "', trim(lines(k)), '"'
    call tokenize(lines(k), nt)
    total = total + nt
    write (*, '(a,i3)') '  tokens', nt
  end do
  write (*, '(a,i4)') 'total tokens', total
  write (*, '(2a)') 'upper: ', trim(upper(lines(2)))
  path = '/home/user/data/run.2024.final.dat'
  slash = index(path, '/', back=.true.)
  dot = index(path, '.', back=.true.)
  ext = path(dot+1:)
  write (*, '(a,i3,a,i3)') 'last slash', slash, ' last dot', dot
  write (*, '(4a)') 'dir=', path(:slash-1), ' base=', path(slash+1:dot-1)
  write (*, '(2a)') 'ext=', trim(ext)
  write (*, '(a,i3)') 'first dot', index(path, '.')
  write (*, '(a,2i3)') 'back search of absent', index(path, 'zz', back=.true.), index(path, '', back=.true.)
  write (*, '(a,i3)') 'scan back', scan(path, './', back=.true.)
  write (*, '(a,i3)') 'verify back', verify(trim(path), 'adt.', back=.true.)
  write (*, '(a,3i4)') 'class codes', classify('7'), classify('E'), classify('''')
  write (*, '(a,8i2)') 'classes of "a1.e+ ''#"', classify((/ 'a','1','.','e','+',' ','''','#' /))
end program lexer_bank
