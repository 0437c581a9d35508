! A main program that lacks its END before a SUBROUTINE statement whose END
! names SUBROUTINE, where the file ends: 1193 at the header alone, and no
! 1026 for the program's END that is missing too.
program main_missing_end_named_sub
  x = 1
  print *, x
subroutine s
  print *, 's'
end subroutine s
subroutine t
  print *, 't'
end subroutine t
