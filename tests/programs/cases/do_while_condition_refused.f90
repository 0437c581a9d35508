! A DO WHILE whose condition is refused still opens its loop: one message
! each, and the END DO and the terminal statement end the loops.
program do_while_condition_refused
  integer :: i
  i = 0
  do while (i < 3
    i = i + 1
  end do
  do 10 while (i > )
    i = i - 1
10 continue
  do while i < 3
  end do
  print *, i
end program do_while_condition_refused
