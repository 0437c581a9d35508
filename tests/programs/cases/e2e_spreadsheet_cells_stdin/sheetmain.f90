program spreadsheet
  use sheet_mod
  implicit none
  character(len=60) :: line
  character(len=4) :: ref
  integer :: ios, eq, nread
  nread = 0
  do
    read(*, '(a)', iostat=ios) line
    if (ios /= 0) exit
    if (line(1:1) == '#' .or. len_trim(line) == 0) cycle
    eq = index(line, '=')
    if (eq == 0) then
      select case (trim(adjustl(line)))
      case ('show')
        call report()
      case ('stats')
        write(*, '(a,i0,a,i0)') 'lines ', nread, ' calls ', ncalls
      case default
        write(*, '(a,a)') 'unknown command: ', trim(line)
      end select
      cycle
    end if
    ref = adjustl(line(1:eq-1))
    call set_cell(trim(ref), line(eq+1:))
    nread = nread + 1
  end do
  write(*, '(a,f8.3)') 'A1+C4 = ', eval_cell(1, 1) + eval_cell(4, 3)
end program spreadsheet
