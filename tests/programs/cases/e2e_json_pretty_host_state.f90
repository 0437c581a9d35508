module json_buffer
  implicit none
  character(len=*), parameter :: sample = &
    '{"name": "probe-7", "depth": 12.5, "tags": ["deep", "cold", []], ' // &
    '"grid": {"nx": 4, "ny": [1, 2, 3]}, "ok": true, "note": "a, b: {c}", "none": null}'
end module

program json_pretty
  use json_buffer
  implicit none
  character(len=len(sample)) :: buf
  character(len=400) :: line
  integer :: pos, depth, nlines, nvalues, maxdepth
  character(len=100) :: errmsg
  buf = sample
  pos = 1; depth = 0; nlines = 0; nvalues = 0; maxdepth = 0
  line = ' '; errmsg = ' '
  call parse_value()
  call flush_line()
  call skip_blanks()
  if (len_trim(errmsg) == 0 .and. pos <= len(buf)) errmsg = 'trailing text'
  write(*,'(a,i0,a,i0,a,i0)') 'lines ', nlines, ' values ', nvalues, ' max depth ', maxdepth
  if (len_trim(errmsg) > 0) write(*,'(a,a,a,i0)') 'error: ', trim(errmsg), ' at ', pos
  buf = '{"a": [1, 2,, 3]}'
  pos = 1; depth = 0; errmsg = ' '
  call parse_value()
  call flush_line()
  write(*,'(a,a,a,i0)') 'error: ', trim(errmsg), ' at ', pos
contains
  subroutine skip_blanks()
    do while (pos <= len(buf))
      if (buf(pos:pos) /= ' ') exit
      pos = pos + 1
    end do
  end subroutine
  character function peek()
    call skip_blanks()
    if (pos > len(buf)) then
      peek = char(0)
    else
      peek = buf(pos:pos)
    end if
  end function
  subroutine emit(text)
    character(len=*), intent(in) :: text
    line = trim(line) // text
  end subroutine
  subroutine flush_line()
    if (len_trim(line) > 0) then
      write(*,'(a)') repeat('  ', depth) // trim(adjustl(line))
      nlines = nlines + 1
    end if
    line = ' '
  end subroutine
  recursive subroutine parse_value()
    character :: c
    integer :: start
    if (len_trim(errmsg) > 0) return
    c = peek()
    select case (c)
    case ('{')
      call parse_container('{', '}')
    case ('[')
      call parse_container('[', ']')
    case ('"')
      start = pos
      pos = index(buf(pos+1:), '"') + pos
      call emit(buf(start:pos))
      pos = pos + 1
      nvalues = nvalues + 1
    case ('-', '0':'9', 't', 'f', 'n')
      start = pos
      do while (pos <= len(buf))
        if (scan(buf(pos:pos), ',]} ') > 0) exit
        pos = pos + 1
      end do
      call emit(buf(start:pos-1))
      nvalues = nvalues + 1
    case default
      errmsg = 'unexpected "' // c // '"'
    end select
  end subroutine
  recursive subroutine parse_container(open, close)
    character, intent(in) :: open, close
    character :: c
    pos = pos + 1
    if (peek() == close) then
      call emit(open // close)
      pos = pos + 1
      return
    end if
    call emit(open)
    call flush_line()
    depth = depth + 1
    maxdepth = max(maxdepth, depth)
    do
      if (open == '{') then
        if (peek() /= '"') then
          errmsg = 'key expected'
          return
        end if
        call parse_value()
        if (peek() /= ':') then
          errmsg = 'colon expected'
          return
        end if
        pos = pos + 1
        call emit(': ')
        nvalues = nvalues - 1          ! a key is not a value
      end if
      call parse_value()
      if (len_trim(errmsg) > 0) return
      c = peek()
      pos = pos + 1
      if (c == ',') then
        call emit(',')
        call flush_line()
      else if (c == close) then
        call flush_line()
        depth = depth - 1
        call emit(close)
        exit
      else
        errmsg = 'comma or ' // close // ' expected'
        pos = pos - 1
        return
      end if
    end do
  end subroutine
end program
