program tiny_basic
  use tiny_interp
  implicit none
  character(len=132) :: line
  integer :: ios, nbad
  logical :: ok
  nbad = 0
  do
    read(*,'(a)',iostat=ios) line
    if (ios /= 0) exit
    if (len_trim(line) == 0) cycle
    call load_line(line, ok)
    if (.not. ok) then
      nbad = nbad + 1
      write(*,'(2a)') 'rejected: ', trim(line)
    end if
  end do
  write(*,'(a,i0)') 'rejected lines: ', nbad
  call run_program(5000)
end program tiny_basic
