! Byte-stream services on units that do not allow them: direct access,
! unformatted, read after WRITE, and the standard units the wrong way.
program service_byte_stream_refused
  integer :: fgetc, fputc, fseek
  character :: c
  open (10, file='direct.bin', access='direct', recl=4)
  print *, fgetc(10, c), fseek(10, 0, 0)
  close (10, status='delete')
  open (11, file='plain.bin', form='unformatted')
  print *, fputc(11, 'a')
  close (11, status='delete')
  open (12, file='after.txt')
  write (12, '(a)') 'abc'
  print *, fgetc(12, c)
  close (12, status='delete')
  print *, fgetc(6, c), fputc(5, 'x')
end program
