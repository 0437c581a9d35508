! An empty actual argument in a CALL (after a comma, after a keyword) is
! refused; the statement was dropped without a word before.
program call_empty_arguments
  implicit none
  call pair(1, )
  call pair(x=1, y=)
  call pair(1, 2)
contains
  subroutine pair(x, y)
    integer, intent(in) :: x, y
    print *, x + y
  end subroutine
end program
