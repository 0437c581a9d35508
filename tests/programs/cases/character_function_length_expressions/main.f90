program p
  character(len=6), external :: six
  call show(six, 2, 4)
end program p
