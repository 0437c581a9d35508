! Formatted output widths and rounding (F, E, G), colon termination, internal
! writes into substrings, list-directed values of each kind.
program formatted_output_rounding
  integer :: i, ios
  character(len=40) :: line
  real :: x
  write (*, 10) 1, 2.0
10 format ('i=', I2, :, ' x=', F4.1, ' never')
  write (*, '(A, I3)') 'end:', 5
  write (*, '(1X, A, I3)') 'list', 5
  line = 'x'
  write (line(5:), '(A)') 'tail'
  print *, '[', line, ']'
  write (*, '(A10)') 'right'
  write (*, '(A1)') 'xyz'
  write (*, '(F7.3, E13.6)') 1.0d0, 1.0d0
  write (*, '(I5)') huge_i()
  write (*, '(F12.6)') 3.14159265358979d0
  write (*, '(E15.7)') -1.0e30
  write (*, '(G15.7)') 100.0
  write (*, '(G15.7)') 1.0e7
  write (*, '(G10.3)') 99.96
  write (*, '(F6.1)') 99.96
  write (*, '(F4.0)') 0.5
  write (*, '(F4.0)') 1.5
  write (*, '(F4.0)') 2.5
  write (*, '(I4)', iostat=ios) 1
  print *, 'ios', ios
  x = 1.0
  print *, x, -x, 0.1, 1.0e20, 1.0e-5, 123456789.0
  print *, 1.0d0, 0.1d0, 1.0d100
  print *, .true., 'a', 1, 2.0, (1.0, 2.0)
contains
  integer function huge_i()
    huge_i = 2147483647
  end function
end program formatted_output_rounding
