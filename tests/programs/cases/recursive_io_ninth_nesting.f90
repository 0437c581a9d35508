! Internal WRITE statements nest inside an I/O statement's list up to
! eight deep; a ninth one is refused with message 902.
module nesting_labels
  implicit none
contains
  recursive function chain(n) result(s)
    integer, intent(in) :: n
    character(len=12) :: s
    integer :: j
    if (n <= 1) then
      write (s, '(i1)') n
    else
      write (s, '(i1,a)') n, (trim(chain(n - 1)), j = 1, 1)
    end if
  end function
end module

program recursive_io_ninth_nesting
  use nesting_labels
  implicit none
  integer :: j
  print '(a)', (trim(chain(8)), j = 1, 1)
  print '(a)', (trim(chain(9)), j = 1, 1)
  print '(a)', 'not reached'
end program
