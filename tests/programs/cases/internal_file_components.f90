! Internal files given by CHARACTER components (WRITE and READ), IOSTAT= into a
! component, a FORMAT in a CHARACTER array, array sections of internal files
! and of items, and an assumed-length dummy array as an internal file.
program internal_file_components
  type rec
    character(len=8) :: name
    integer :: n
    integer :: st
  end type
  type(rec) :: r
  character(len=6) :: fa(2)
  character(len=5) :: buf(4)
  integer :: k(6), i
  fa(1) = '(I3,'
  fa(2) = 'A)'
  write (*, fa) 4, 'arr'
  write (r%name, '(I8)') 123
  print *, '[', r%name, ']'
  read (r%name, *, iostat=r%st) r%n
  print *, r%n, r%st
  write (buf(2:3), '(I5)') 11, 22
  print *, '[', buf(2), '][', buf(3), ']'
  read (buf(2:3), '(I5)') k(1:2)
  print *, k(1:2)
  do i = 1, 6
    k(i) = i
  end do
  write (*, '(3I3)') k(1:6:2)
  write (*, '(3I3)') k(6:1:-2)
  call arrfile(buf, 4)
  print *, buf
  write (*, '(A)') r%name(6:8) // 'x'
end program internal_file_components
subroutine arrfile(b, n)
  integer :: n
  character(len=*) :: b(n)
  write (b, '(I2)') (i * 7, i = 1, n)
end subroutine
