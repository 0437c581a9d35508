! ENCODE and DECODE whose count does not fit: the record ends before the
! format's output (133), a count past the buffer (131), at run time.
program encode_decode_count_errors
  implicit none
  character(len=8) :: line
  character(len=4) :: short
  integer :: words(2), i, n
  ! Four characters of record for six of output: the third item does not fit.
  short = 'XXXX'
  n = 4
  encode(n, '(i2, i2, i2)', short) 1, 2, 3
  print '(3a)', '[', short, ']'
  ! A count of nine for an eight-character buffer: nothing moves.
  line = '12345678'
  n = 9
  encode(n, '(i2)', line) 5
  print '(3a)', '[', line, ']'
  i = -1
  decode(n, '(i2)', line) i
  print '(i0)', i
  ! Past two INTEGER elements.
  words = 0
  encode(12, '(a4)', words) 'abcd'
  print '(2(1x,i0))', words
  ! Within them.
  encode(8, '(a4,a4)', words) 'abcd', 'efgh'
  decode(8, '(a8)', words) line
  print '(3a)', '[', line, ']'
end program
