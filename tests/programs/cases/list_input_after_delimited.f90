! List-directed input: a delimited character constant ends at a blank, a
! tab, a comma, a slash or the record's end; any other character right
! after its closing delimiter is error 180, not the start of the next value.
program list_input_after_delimited
  implicit none
  character(len=12) :: lines(8)
  character(len=4) :: a, b
  integer :: k, ios
  lines(1) = '''ab'' ''cd'''
  lines(2) = '''ab'',"cd"'
  lines(3) = '''ab''/'
  lines(4) = '2*''ab'''
  lines(5) = '''ab''' // achar(9) // '''cd'''
  lines(6) = '''a''''b'' cd'
  lines(7) = '''ab''cd'
  lines(8) = '"ab"''cd'''
  do k = 1, 8
    a = '-'
    b = '-'
    read(lines(k), *, iostat=ios) a, b
    if (ios == 0) then
      print '(i2, 1x, 5a)', k, '[', a, '][', b, ']'
    else
      print '(i2, a, i4)', k, ' error', ios
    end if
  end do
end program list_input_after_delimited
