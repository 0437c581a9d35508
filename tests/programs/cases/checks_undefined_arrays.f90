! Undefined-value checks (-Hu) of whole arrays and sections read by an
! array assignment or an output list: every element the reference selects
! is examined, and an undefined one draws one message for the reference.
program checks_undefined_arrays
  implicit none
  integer :: a(4), b(4), c(2,3)
  character(len=80) :: line
  a(1) = 1
  a(2) = 2
  a(4) = 4
  b = a
  b = a + 1
  b(1:2) = a(1:2) * 2
  b(2:3) = a(2:3)
  b(1:4:3) = a(1:4:3)
  b(1:2) = a(2:4:2)
  c(1,:) = 5
  c(2,1:2) = 6
  print *, c(1,:)
  write (line, *) c(2,:)
  print *, c(:,2)
  write (line, *) a
  print *, b(1:2), a(1:2)
end program checks_undefined_arrays
