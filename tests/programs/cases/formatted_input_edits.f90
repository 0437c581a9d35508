! Formatted input: F, E, D, G with implied decimals and exponents without
! a letter, scale factor, BZ (padding blanks are not zeros), slash and format
! reversion on input, short records, A with wider and narrower fields,
! T/TL/TR, Z/O/B, IOSTAT= on a bad field and end of file.
program formatted_input_edits
  integer :: i, j, k, ios
  real :: x
  double precision :: d
  character(len=6) :: c
  character(len=3) :: s
  read (*, '(F8.3)') x
  print *, x
  read (*, '(E10.2)') x
  print *, x
  read (*, '(D12.3)') d
  print *, d
  read (*, '(G10.3)') x
  print *, x
  read (*, '(2PF8.0)') x
  print *, x
  read (*, '(BZ, I6)') i
  print *, i
  read (*, '(I6)') i
  print *, i
  read (*, '(I3, /, I3)') i, j
  print *, i, j
  read (*, '(2I3)') i, j, k
  print *, i, j, k
  read (*, '(I3, I3, I3)') i, j, k
  print *, i, j, k
  read (*, '(A)') c
  print *, '[', c, ']'
  read (*, '(A8)') s
  print *, '[', s, ']'
  read (*, '(A2)') c
  print *, '[', c, ']'
  read (*, '(TR2, I2, TL4, I2)') i, j
  print *, i, j
  read (*, '(F10.0)') x
  print *, x
  read (*, '(E8.0)') x
  print *, x
  read (*, '(2X, A3, T1, I2)') s, i
  print *, '[', s, ']', i
  read (*, '(Z4, 1X, O4, 1X, B4)') i, j, k
  print *, i, j, k
  read (*, '(I3)', iostat=ios) i
  print *, 'bad', ios > 0
  read (*, '(I3)', iostat=ios) i
  print *, 'eof', ios < 0
end program formatted_input_edits
