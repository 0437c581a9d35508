! A parenthesised value for a non-COMPLEX item (184), a value that begins
! with "*" and a repeat count that is not a positive number (185) end a
! NAMELIST group: reported with the record, the rest of the group is
! passed over (the later A= is not read); with IOSTAT= the number.
program namelist_value_error_skips
  implicit none
  integer :: a, b, i, ios
  complex :: c
  namelist /g/ a, b, c
  do i = 1, 4
    a = 0
    b = 0
    c = (0.0, 0.0)
    read (*, g)
    write (*, '(2I3,2F5.1)') a, b, c
  end do
  do i = 1, 4
    a = 0
    b = 0
    read (*, g, iostat=ios)
    write (*, '(3I4)') ios, a, b
  end do
end program
