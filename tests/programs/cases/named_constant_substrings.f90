! Substrings of scalar CHARACTER named constants: constant and run-time
! ranges, in output items, assignments, concatenations, comparisons, actual
! arguments and FORMATs; a constant substring written to an internal file.
program named_constant_substrings
  character(len=*), parameter :: greet = 'hi there'
  character(len=10), parameter :: padded = 'ab'
  character(len=*), parameter :: fmts = '(A,I4)(I2)'
  character(len=*), parameter :: digits = '0123456789'
  character(len=8) :: c
  integer :: i, n
  write (*, fmts(1:6)) greet(4:), len(greet(4:))
  c = greet(1:2) // '-' // greet(4:)
  print *, '[', c, ']'
  print *, '[', padded(2:5), ']', len(padded(2:5))
  do i = 1, 3
    print *, greet(i:i+2), greet(i:i) == 'h'
  end do
  write (c, '(A)') digits(3:5)
  read (c, '(I3)') n
  print *, n
  call show(greet(4:8))
  i = 9
  print *, '[', greet(i:), ']', len(greet(i:))
  if (greet(1:2) < 'hz') print *, 'less'
  write (c, '(A)') '9876543210'(2:4)
  read (c, '(I3)') n
  print *, n
contains
  subroutine show(s)
    character(*) :: s
    print *, len(s), s
  end subroutine
end program named_constant_substrings
