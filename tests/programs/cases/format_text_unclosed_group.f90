! A FORMAT in a CHARACTER value whose right parenthesis is missing: error
! 158 before any item is transferred, also when the items run out inside
! the open group. IOSTAT= receives it and nothing is written or read;
! without IOSTAT= it is reported once and the text's end closes the groups.
! Parentheses in strings and text after the final one do not count.
program format_text_unclosed_group
  implicit none
  character(len=20) :: f, line
  integer :: ios, i
  f = '(2(I2)'
  write(*, f, iostat=ios) 1
  print '(a, i4)', 'group, one item:', ios
  f = '((I2,1X'
  write(*, f, iostat=ios) 1, 2, 3
  print '(a, i4)', 'two open groups:', ios
  line = '12 34'
  i = -1
  read(line, f, iostat=ios) i
  print '(a, i4, i3)', 'read:', ios, i
  line = 'untouched'
  f = '(I3'
  write(line, f, iostat=ios) 5
  print '(a, i4)', 'internal write:', ios
  f = '(I2,") ("")(''")'
  write(*, f, iostat=ios) 6
  print '(a, i4)', 'strings:', ios
  f = ' ( I2 ) trailing ('
  write(*, f) 7
  f = '(I2,(I3'
  write(*, f) 8, 9, 10
  print '(a)', 'continued'
end program format_text_unclosed_group
