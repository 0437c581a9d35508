! Assignments between CHARACTER(*) dummies that may overlap: the source
! is copied into storage of the target's length, allocated at run time.
subroutine copy(a, b, n)
  character(*) :: a, b
  integer :: n
  a = b(1:n)
end subroutine

subroutine shift_right(s, k)
  character(*) :: s
  integer :: k
  s(k+1:) = s
end subroutine

! A concatenation of run-time length built in allocated storage first.
subroutine join(a, b)
  character(*) :: a, b
  a = b // a
end subroutine

program main
  character(10) :: x, y
  integer :: i
  x = 'abcdefghij'
  y = '0123456789'
  call copy(x, y, 4)
  print '(a,a,a)', '[', x, ']'
  ! Overlapping pieces of one variable.
  x = 'abcdefghij'
  call copy(x(2:10), x(1:9), 6)
  print '(a,a,a)', '[', x, ']'
  ! Nothing to copy: the target is blank-filled.
  call copy(x, y, 0)
  print '(a,a,a)', '[', x, ']'
  ! Storage taken and given back many times.
  do i = 1, 50
    x = 'abcdefghij'
    call shift_right(x, mod(i, 4))
  end do
  print '(a,a,a)', '[', x, ']'
  x = 'wxyz'
  call join(x, y(1:3))
  print '(a,a,a)', '[', x, ']'
  call join(x, y(1:2))
  print '(a,a,a)', '[', x, ']'
end program
