! Messages on actual arguments name the dummy argument they miss or miss-type.
module shapes_of_calls
contains
  subroutine place(row, col, weight)
    integer, intent(in) :: row, col
    real, intent(in) :: weight
    print *, row, col, weight
  end subroutine
end module

program argument_messages_name_dummy
  use shapes_of_calls
  implicit none
  character(len=3) :: label, text
  label(text) = text
  call place(1, 2.5, 3.0)
  call place(row=1, weight=3.0)
  print *, label(1.5)
end program
