program control_flow
  integer :: i, j, k, n, total
  real :: x
  total = 0
  do i = 1, 10
    total = total + i
  end do
  print *, total
  total = 0
  do 10 i = 10, 1, -3
    total = total + i
10 continue
  print *, total
  n = 0
  do i = 1, 0
    n = n + 1
  end do
  print *, n
  k = 0
  do while (k < 5)
    k = k + 2
  end do
  print *, k
  total = 0
  do i = 1, 10
    if (i == 2 .or. i == 4 .or. i == 6) cycle
    if (i > 7) exit
    total = total + i
  end do
  print *, total
  total = 0
  do i = 1, 3
    do j = 1, 4
      total = total + i * j
    end do
  end do
  print *, total
  do i = 1, 3
    if (i == 1) then
      print *, 'one'
    else if (i == 2) then
      print *, 'two'
    else
      print *, 'many'
    end if
  end do
  x = -1.5
  if (x) 20, 30, 40
20 print *, 'negative'
  goto 50
30 print *, 'zero'
  goto 50
40 print *, 'positive'
50 continue
  k = 2
  goto (60, 70, 80) k
60 print *, 'sixty'
70 print *, 'seventy'
80 print *, 'eighty'
  if (k == 2) print *, 'k is two'
  select case (k)
  case (1)
    print *, 'case 1'
  case (2:3)
    print *, 'case 2:3'
  case default
    print *, 'default'
  end select
end program control_flow
