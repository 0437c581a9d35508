! Unit byte streams: characters read and written one at a time beside the
! formatted statements, and byte positions set and told.
program service_byte_stream
  integer :: fgetc, fputc, getc, putc, fseek, ftell, i, n, chars, feeds
  character :: c
  character(len=10) :: line
  open (10, file='bytes.txt')
  write (10, '(a)') 'ab'
  write (10, '(a)') 'c'
  rewind (10)
  do i = 1, 6
    n = fgetc(10, c)
    if (n == 0) then
      print *, n, ichar(c)
    else
      print *, n
    end if
  end do
  ! Positions: before the start counts as the start; whence 3 is refused.
  print *, fseek(10, -5, 0), ftell(10)
  n = fgetc(10, c)
  print *, n, c, ftell(10)
  print *, fseek(10, 0, 3)
  close (10, status='delete')
  ! Two characters taken, the READ goes on with the third; a character
  ! written replaces the one at the read position.
  open (12, file='middle.txt')
  write (12, '(a)') 'abcdef'
  write (12, '(a)') 'ghi'
  rewind (12)
  n = fgetc(12, c)
  n = fgetc(12, c)
  read (12, '(a)') line
  print *, line
  rewind (12)
  n = fgetc(12, c)
  n = fgetc(12, c)
  print *, fputc(12, 'Z'), ftell(12)
  close (12)
  open (12, file='middle.txt')
  read (12, '(a)') line
  print *, line
  ! A seek into a line: the READ reads the rest of it.
  print *, fseek(12, 2, 0), ftell(12)
  read (12, '(a)') line
  print *, line
  print *, fseek(12, -5, 2), ftell(12)
  read (12, '(a)') line
  print *, line
  print *, fseek(12, -5, 1), ftell(12)
  read (12, '(a)') line
  print *, line
  close (12, status='delete')
  ! A character written after a WRITE starts a line the next WRITE goes on.
  open (11, file='written.txt')
  write (11, '(a)') 'first'
  n = fputc(11, 'p')
  write (11, '(a)') 'qr'
  rewind (11)
  read (11, '(a)') line
  print *, line
  read (11, '(a)') line
  print *, line
  close (11, status='delete')
  ! A line longer than the buffer (fu13bf: 1 KB) and its line end.
  open (13, file='long.txt')
  write (13, '(a)') repeat('x', 1023)
  write (13, '(a)') 'yz'
  rewind (13)
  chars = 0
  feeds = 0
  do
    n = fgetc(13, c)
    if (n /= 0) exit
    chars = chars + 1
    if (c == achar(10)) feeds = feeds + 1
  end do
  print *, n, chars, feeds
  close (13, status='delete')
  ! The standard units: input read character by character, output written.
  n = getc(c)
  print *, n, c
  n = getc(c)
  print *, n, c
  read (*, '(a)') line
  print *, line
  print *, fputc(5, 'x'), fgetc(6, c)
  n = putc('x')
  n = fputc(6, 'y')
  write (6, '(a)') 'z'
end program
