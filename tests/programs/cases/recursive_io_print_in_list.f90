! A function referenced in an output list between the statement's items
! may run internal WRITE statements of its own, but an external PRINT
! there is a recursive I/O statement: message 902 ends the program instead
! of the PRINT taking over the statement in progress.
module recursive_print
  implicit none
contains
  function label(k) result(s)
    integer, intent(in) :: k
    character(len=6) :: s
    write (s, '(a,i2)') 'item', k
  end function

  integer function noisy(k)
    integer, intent(in) :: k
    print *, 'inside', k
    noisy = k
  end function
end module

program recursive_io_print_in_list
  use recursive_print
  implicit none
  integer :: k
  print '(2(a,1x))', (label(k), k = 1, 2)
  print '(3i4)', (noisy(k), k = 1, 3)
  print *, 'not reached'
end program
