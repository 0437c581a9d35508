! The main program reads the module's constants and sees what the other
! file stores in its arrays and strings.
program uses_tables
  use tables
  integer :: total, i
  call fill(1)
  call relabel('first')
  write (*, '(4I4)') counts
  write (*, '(3F6.1)') (grid(i, 1), i = 0, 2)
  write (*, '(A, "|", A, "|", A)') trim(label), codes(1), codes(2)
  call fill(2)
  call relabel('second')
  total = 0
  do i = 1, n
    total = total + counts(i)
  end do
  write (*, '(I4, F6.2, F10.6, 2F5.1, L2)') total, half, third, unit, on
  write (*, '(A, I4, "|", A, "|")') greeting, len(greeting), label
  write (*, '(I3, F6.1)') calls, grid(2, -1)
end program
