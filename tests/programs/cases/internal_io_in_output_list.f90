! A function referenced in an output list runs internal WRITE and READ
! statements of its own: each works on its own record and the outer
! statement goes on where it was, also when the outer statement is an
! internal WRITE and when the nesting is two deep.
module labels
  implicit none
contains
  function label(k) result(s)
    integer, intent(in) :: k
    character(len=4) :: s
    write (s, '(i4)') k
  end function

  function twice(text) result(n)
    character(len=*), intent(in) :: text
    integer :: n
    read (text, *) n
    n = 2 * n
  end function

  function bracket(k) result(s)
    integer, intent(in) :: k
    character(len=10) :: s
    integer :: j
    write (s, '(a,2a4,a)') '[', (adjustl(label(k + j)), j = 0, 1), ']'
  end function
end module

program internal_io_in_output_list
  use labels
  implicit none
  integer :: i
  character(len=40) :: line
  print '(3a5)', (label(i), i = 1, 3)
  print '(3i4)', (twice(label(10 * i)), i = 1, 3)
  write (line, '(4(a,1x))') (label(i * i), i = 1, 4)
  print '(a)', trim(line)
  print '(2a11)', (bracket(i), i = 5, 6)
  print *, 'last', label(7)
end program
