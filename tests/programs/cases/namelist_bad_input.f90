! Namelist READ of bad input with IOSTAT=: an item not in the group, too
! many values for an element and the rest of its array, and a subscript
! beyond the dimension (stored nowhere); then end of file.
program namelist_bad_input
  integer :: a, b(4), j, ios
  namelist /nl/ a, b
  a = 0
  do j = 1, 4
    b(j) = 0
  end do
  open (10, file='namelist_bad_input.txt')
  write (10, '(a)') ' &nl q=1 /'
  write (10, '(a)') ' &nl b(3)=7,8,9 /'
  write (10, '(a)') ' &nl b(70000)=1 /'
  close (10)
  open (10, file='namelist_bad_input.txt')
  do j = 1, 4
    read (10, nml=nl, iostat=ios)
    print *, ios, b(1), b(2), b(3), b(4)
  end do
  close (10, status='delete')
end program
