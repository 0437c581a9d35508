program hello
  print *, 'Hello, world'
end program hello
