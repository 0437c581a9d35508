! Under run-time option BL a list-directed record holds at most 80
! characters; an undelimited character value that runs past column 80
! continues in the next record.
program list_output_bl_long_text
  character(len=9) :: s(12)
  character(len=100) :: lng
  s = 'abcdefghi'
  lng = repeat('0123456789', 10)
  print *, s(1:9)
  print *, 'ab', lng
  print *, 1, lng, 2
  print *, s, 3
end program
