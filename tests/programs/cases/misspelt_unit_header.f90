! A misspelt unit header is unclassified (1302) and its unit taken as a
! main program: its END words are not checked and it is no second main
! program (1373), so each misspelling gets its one message.
program misspelt_unit_header
  call s
  print *, f(1)
end program misspelt_unit_header
subrotine s
  print *, 's'
end subroutine s
intger function f(k)
  f = k
end function f
modul misspelt_unit_header_m
  integer :: x
end module misspelt_unit_header_m
