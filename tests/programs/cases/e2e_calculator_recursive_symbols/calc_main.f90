program calc
  use evaluator
  implicit none
  character(len=80) :: line, msg
  real(8) :: v
  integer :: ios, eq
  do
    read(*, '(a)', iostat=ios) line
    if (ios /= 0) exit
    if (line == ' ') cycle
    eq = index(line, '=')
    if (eq > 0) then
      call evaluate(line(eq+1:), v, msg)
      if (msg == ' ') then
        call define(trim(adjustl(line(:eq-1))), v)
        write(*,'(a," := ",g16.9)') trim(adjustl(line(:eq-1))), v
      else
        write(*,'(a,a)') 'error: ', trim(msg)
      end if
    else
      call evaluate(line, v, msg)
      if (msg == ' ') then
        write(*,'(a,t32,"= ",g16.9)') trim(line), v
      else
        write(*,'(a,t32,"! ",a)') trim(line), trim(msg)
      end if
    end if
  end do
  write(*,'(a,i3)') 'variables defined:', nvars
end program calc
