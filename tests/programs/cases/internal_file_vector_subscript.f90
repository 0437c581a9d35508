! Output to an internal file given with a vector subscript is refused.
program internal_file_vector_subscript
  implicit none
  type line
    character(len=8) :: text
  end type
  type(line) :: lines(3)
  character(len=8) :: w(5)
  integer :: iv(3)
  iv = (/ 5, 1, 3 /)
  write (w(iv), '(a)') 'one', 'two', 'three'
  write (w(iv)(2:4), '(a)') 'one', 'two', 'three'
  write (lines(iv(2:3))%text, '(a)') 'one', 'two'
  print *, w, lines
end program
