program p
  character(10) c
  c = 'abc'
  print *, c(1,2)
end program
