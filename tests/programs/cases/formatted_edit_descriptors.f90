! Formatted output with each edit descriptor: I, F, E, ES, EN, G, B, O, Z, L,
! A, P, SP/SS, T/TL/TR, colon, slash, non-advancing output and field overflow.
program formatted_edit_descriptors
  integer :: i, j, n
  real :: x
  double precision :: d
  character(len=12) :: s
  write (*, '(I0, 1X, I6.4, 1X, I3)') 17, 42, -5
  write (*, '(I3)') 12345
  write (*, '(F8.2, 1X, F5.0, 1X, F6.3)') -3.14159, 2.5, 0.0005
  write (*, '(E12.4E3, 1X, ES12.4, 1X, EN12.4)') 1234.5, 1234.5, 1234.5
  write (*, '(G12.4, 1X, G12.4, 1X, G12.4)') 0.01, 123456.0, 1.0e10
  write (*, '(B10, 1X, O6, 1X, Z6, 1X, B10.8)') 10, 64, 255, 5
  write (*, '(SP, I4, 1X, F6.2, SS, 1X, I4)') 5, 1.5, 5
  write (*, '(L4, 1X, L1)') .true., .false.
  write (*, '(A3, "|", A8, "|")') 'abcdef', 'xy'
  write (*, '(1P, E12.4, 1X, 0P, F8.3)') 0.001234, 2.0
  write (*, '(2PF8.3)') 1.5
  write (*, '(I2, TL2, I2, T10, "x")') 11, 22
  write (*, '(F10.3)') 1.0d100
  write (*, '(BN, I5)') 7
  d = 1.0d0/3.0d0
  write (*, '(D20.12)') d
  write (*, '(F0.3)') 3.25
  write (*, '(3(I2), :, " end")') 1, 2, 3
  write (*, '(3(I2, :, ","))') 1, 2
  write (*, '("a", /, "b", //, "c")')
  write (*, '(A)', advance='no') 'no-adv '
  write (*, '(A)') 'next'
  n = 3
  write (*, '(I5.0)') 0
  write (*, '(F5.1)') -0.04
  write (*, '(E10.3)') 0.0
  write (*, '(G10.3)') 0.0
  write (*, '(ES10.2)') -0.000999
  write (*, '(I4)') -1000
  x = 1.0e-40
  write (*, '(E12.4)') x
end program formatted_edit_descriptors
