program config_reader
  implicit none
  character(len=80) :: line, key, val, section
  integer :: ios, eq, nline, ival, nbad
  real :: rval
  logical :: lval
  section = '(none)'
  nline = 0
  nbad = 0
  do
    read(*, '(A)', iostat=ios) line
    if (ios /= 0) exit
    nline = nline + 1
    line = adjustl(line)
    eq = scan(line, '#;')
    if (eq > 0) line = line(1:eq-1)
    if (len_trim(line) == 0) cycle
    if (line(1:1) == '[') then
      eq = index(line, ']')
      if (eq == 0) then
        write(*,'(A,I0,A)') 'line ', nline, ': unclosed section'
        nbad = nbad + 1
        cycle
      end if
      section = line(2:eq-1)
      write(*,'(A,A,A)') 'section <', trim(section), '>'
      cycle
    end if
    eq = index(line, '=')
    if (eq == 0) then
      write(*,'(A,I0,A,A)') 'line ', nline, ': no value for ', trim(line)
      nbad = nbad + 1
      cycle
    end if
    key = adjustl(line(1:eq-1))
    val = adjustl(line(eq+1:))
    if (verify(trim(val), '+-0123456789') == 0) then
      read(val, *) ival
      write(*,'(2X,A,".",A," = integer ",I0)') trim(section), trim(key), ival
    else if (verify(trim(val), '+-0123456789.eE') == 0) then
      read(val, *, iostat=ios) rval
      if (ios == 0) then
        write(*,'(2X,A,".",A," = real ",ES11.4)') trim(section), trim(key), rval
      else
        write(*,'(2X,A,".",A," = bad number ",A)') trim(section), trim(key), trim(val)
        nbad = nbad + 1
      end if
    else if (val == 'yes' .or. val == 'no' .or. val == 'true' .or. val == 'false') then
      lval = val == 'yes' .or. val == 'true'
      write(*,'(2X,A,".",A," = logical ",L1)') trim(section), trim(key), lval
    else
      if (val(1:1) == '"') val = val(2:index(val(2:), '"'))
      write(*,'(2X,A,".",A," = text [",A,"]")') trim(section), trim(key), trim(val)
    end if
  end do
  write(*,'(I0,A,I0,A)') nline, ' lines, ', nbad, ' problems'
end program config_reader
