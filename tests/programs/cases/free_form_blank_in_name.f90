program free_form_blank_in_name
  integer :: b c
  integer :: x
  bc = 5
  x = b c + 1
  print *, bc, x
end program
