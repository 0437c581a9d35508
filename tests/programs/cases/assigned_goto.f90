! ASSIGN and assigned GO TO, with and without a label list; the labels are
! assigned before they are defined.
program assigned_goto
  integer :: k, i
  do i = 1, 3
    if (i == 1) assign 10 to k
    if (i == 2) assign 20 to k
    if (i == 3) assign 30 to k
    go to k, (10, 20, 30)
10  print *, 'ten', i
    cycle
20  print *, 'twenty', i
    cycle
30  print *, 'thirty', i
  end do
  assign 40 to k
  go to k
40 print *, 'done'
end program assigned_goto
