! Branches from outside a block to a label inside it: into a DO loop is
! refused (1028), into an IF or CASE block warned (1065); branches that
! stay in or leave their blocks, or reach a DO loop's end from inside it
! or an END SELECT from a CASE block, get nothing. An outer loop's branch
! to the terminal it shares with an inner loop is refused when that
! terminal is not a CONTINUE.
program goto_into_blocks
  integer :: i, j, k
  logical :: l
  l = .true.
  k = 0
  if (k == 0) go to 10
  do i = 1, 3
10  k = k + 1
  end do
  if (k == 1) go to 20
  do i = 1, 2
    if (i == 2) then
20    k = k + 1
    end if
  end do
  if (l) then
    go to 30
  else
30  k = k + 2
  end if
  do 40 i = 1, 3
    if (i == 2) go to 40
    if (i == 3) go to 50
    k = k + 1
40 continue
50 continue
  select case (k)
  case (1)
    if (l) go to 60
  case default
60  k = 0
  end select
  select case (k)
  case (0)
    if (l) go to 70
    k = 9
70 end select
  do 80 i = 1, 2
    if (i == 2) go to 80
    do 80 j = 1, 2
80 k = k + 1
  print *, k
end program
