! A branch from the THEN block of an IF construct into its ELSE block
! gets the warning 1065 and is taken.
program goto_into_if_block
  integer :: k
  k = 1
  if (k > 0) then
    k = 5
    go to 10
  else
10  k = k * 2
  end if
  print *, k
end program
