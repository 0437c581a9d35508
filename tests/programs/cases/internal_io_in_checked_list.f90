! Under the run-time checks an output list goes one item a call: items
! whose functions run internal WRITE and READ statements, inside and after
! an implied DO, still give their values.
module checked_labels
  implicit none
contains
  function label(k) result(s)
    integer, intent(in) :: k
    character(len=6) :: s
    write (s, '(a,i2)') 'item', k
  end function

  integer function parsed(text)
    character(len=*), intent(in) :: text
    read (text(5:), *) parsed
  end function
end module

program internal_io_in_checked_list
  use checked_labels
  implicit none
  integer :: k
  print '(3(a,1x))', (trim(label(k)), k = 1, 3)
  print '(2i4,1x,a)', (parsed(label(k)), k = 4, 5), trim(label(9)) // '!'
  print '(i4)', parsed(label(k))
end program
