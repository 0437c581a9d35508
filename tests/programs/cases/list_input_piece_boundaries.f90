! List-directed input of a record longer than the unit's buffer, read in
! pieces: a doubled apostrophe and a repeat count's "*" followed by its
! value that fall on the boundary of two pieces are read as one constant.
! The tokens are moved over the boundary one column at a time.
program list_input_piece_boundaries
  implicit none
  integer :: l, i, j, ios, bad
  character(len=8) :: c, d
  character(len=5000) :: line
  open (10, status='scratch')
  bad = 0
  do l = 4060, 4110
    line = ' '
    line(l + 1:) = "'ab''cd' 2*17 'q'"
    rewind (10)
    write (10, '(a)') trim(line)
    rewind (10)
    c = '-'
    d = '-'
    i = 0
    j = 0
    read (10, *, iostat=ios) c, i, j, d
    if (ios /= 0 .or. c /= "ab'cd" .or. i /= 17 .or. j /= 17 .or. d /= 'q') then
      bad = bad + 1
      write (*, '(2i6, 1x, a, 2i4, 1x, a)') l, ios, c, i, j, d
    end if
  end do
  write (*, '(a, i3)') 'bad columns:', bad
  close (10)
end program
