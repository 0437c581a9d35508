! An INQUIRE run by a function referenced in an internal WRITE's list
! (between the items of an implied DO) is a recursive I/O statement on an
! external unit: message 902 ends the program.
module inquire_item
  implicit none
contains
  integer function opened(u)
    integer, intent(in) :: u
    logical :: there
    inquire (unit=u, opened=there)
    opened = merge(1, 0, there)
  end function
end module

program recursive_io_inquire_in_item
  use inquire_item
  implicit none
  character(len=20) :: line
  integer :: k
  write (line, '(a,3i2)') 'units', (k, k = 1, 3)
  print '(a)', trim(line)
  write (line, '(a,3i2)') 'units', (opened(k), k = 5, 7)
  print '(a)', trim(line)
  print '(a)', 'not reached'
end program
