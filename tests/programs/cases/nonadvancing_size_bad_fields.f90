program nonadvancing_size_bad_fields
  ! SIZE= after a nonadvancing READ whose field is bad, short or too large:
  ! the count never exceeds the characters the record holds for the field
  ! (up to the bad character, or the whole field on an overflow)
  implicit none
  integer :: ios, n, i, k
  character(len=8) :: rest
  do k = 1, 6
    n = -1
    i = -7
    if (k == 4) then
      read(*,'(I11)', advance='no', iostat=ios, size=n) i
    else
      read(*,'(I4)', advance='no', iostat=ios, size=n) i
    end if
    if (ios > 0) then
      write(*,'(A,I2,A,I3)') 'record', k, ': error, size', n
    else if (ios < 0) then
      write(*,'(A,I2,A,I3,A,I5)') 'record', k, ': end of record, size', n, ', value', i
    else
      read(*,'(A)') rest
      write(*,'(A,I2,A,I5,A,A,A,I2)') 'record', k, ': value', i, ', rest "', trim(rest), '", size', n
    end if
  end do
end program
