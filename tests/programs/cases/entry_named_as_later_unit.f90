subroutine w()
  print *, 'entry of w'
  return
  entry e()
  print *, 'entry e'
end subroutine
subroutine e()
  print *, 'subroutine e'
end subroutine
program p
  call e
end program
