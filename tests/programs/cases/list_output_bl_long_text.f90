! Under run-time option BL a list-directed record holds at most 80
! characters; an undelimited character value that runs past column 80
! continues in the next record. Delimited values keep the blank between
! them and read back.
program list_output_bl_long_text
  character(len=9) :: s(12)
  character(len=100) :: lng
  character(len=3) :: a, b
  s = 'abcdefghi'
  lng = repeat('0123456789', 10)
  print *, s(1:9)
  print *, 'ab', lng
  print *, 1, lng, 2
  print *, s, 3
  open(6, delim='quote')
  write(6, *) 'a"b', 'cd', 4
  open(10, status='scratch', delim='apostrophe')
  write(10, *) 'x''y', 'z'
  rewind 10
  read(10, *) a, b
  print '(A,"|",A)', a, b
end program
