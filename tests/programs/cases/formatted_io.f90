! Formatted WRITE and READ: FORMAT statements and character formats with
! I, F, E, D, G, A, L, X, T, H and quoted strings, /, repeat counts, nested
! groups and format reversion.
program formatted_io
  integer :: i, j, k(6)
  real :: x, y
  double precision :: d
  logical :: flag
  character(len=5) :: word
  x = 123.456
  y = -0.5
  d = 2.5d-3
  flag = .false.
  word = 'hello'
  write (*, 10) 42, x, y
10 format (' i=', I5, ' x=', F9.3, ' y=', E12.4)
  write (*, 20) d, x, word, flag
20 format (D14.5, 1X, G11.4, 2X, A, L3)
  write (*, 30)
30 format (5HHello, 1X, 'world', /, T4, 'tabbed', TR2, 'on')
  write (*, '(2(I3, 1X, "<", I2, ">"))') 1, 2, 3, 4
  write (*, '(3I4)') (i, i = 1, 7)
  write (*, '(A, 2(1X, 2(I1, ",")))') 'nest', 1, 2, 3, 4
  read (*, 40) i, j, x
40 format (I3, 2X, I2, F6.2)
  read (*, '(6I2)') k
  read (*, '(A5, L2)') word, flag
  write (*, '(I4, I4, F8.3)') i, j, x
  write (*, '(6I3)') k
  write (*, '(A, 1X, L1)') word, flag
end program formatted_io
