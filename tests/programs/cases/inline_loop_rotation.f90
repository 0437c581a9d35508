! Loops tested at the top or at the bottom, entered or not.
program inline_loop_rotation
  implicit none
  integer :: i, n, s, k
  real :: r

  ! A DO WHILE loop that runs.
  i = 0
  n = 5
  s = 0
  do while (i < n)
    i = i + 1
    s = s + i
  end do
  write (*, '(a12, 2i6)') 'while', i, s

  ! Zero trips: the test is false at entry.
  i = 7
  s = 0
  do while (i < n)
    i = i + 1
    s = s + i
  end do
  write (*, '(a12, 2i6)') 'zero', i, s

  ! A loop written with IF and GOTO, tested at the top.
  i = 10
  s = 0
10 if (i <= 0) goto 20
  s = s + i
  i = i - 3
  goto 10
20 write (*, '(a12, 2i6)') 'goto', i, s

  ! The same loop false at entry.
  i = -1
  s = 0
30 if (i <= 0) goto 40
  s = s + i
  i = i - 3
  goto 30
40 write (*, '(a12, 2i6)') 'goto zero', i, s

  ! A loop entered by a jump to its bottom test.
  i = 0
  s = 0
  goto 60
50 s = s + 2*i
  i = i + 1
60 if (i < 4) goto 50
  write (*, '(a12, 2i6)') 'bottom', i, s

  ! Entered at the bottom with the test false.
  i = 9
  s = 0
  goto 80
70 s = s + 2*i
  i = i + 1
80 if (i < 4) goto 70
  write (*, '(a12, 2i6)') 'bottom zero', i, s

  ! A test on REAL values.
  r = 0.0
  k = 0
  do while (r < 2.5)
    r = r + 0.5
    k = k + 1
  end do
  write (*, '(a12, i6)') 'real', k

  ! A test that calls a function.
  i = 0
  do while (limit(i) > 0)
    i = i + 1
  end do
  write (*, '(a12, i6)') 'call', i

  ! Nested: the inner loop rotates, the outer one runs it each time.
  s = 0
  do k = 1, 3
    i = 0
    do while (i < k)
      i = i + 1
      s = s + k*i
    end do
  end do
  write (*, '(a12, i6)') 'nested', s
contains
  integer function limit(j)
    integer, intent(in) :: j
    limit = 6 - j
  end function
end program
