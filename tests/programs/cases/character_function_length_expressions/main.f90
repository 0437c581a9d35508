program p
  character(len=6), external :: six
  character(len=8) :: out(3)
  call show(six, 2, 4)
  call fill(six, 6, out, 3)
  write (*, '(3("[",a,"]"))') out
end program p
