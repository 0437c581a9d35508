! ENCODE and DECODE into and out of CHARACTER and INTEGER buffers.
program encode_decode_buffers
  implicit none
  character(len=12) :: line
  character(len=6) :: fmt
  character(len=4) :: word
  integer :: words(3), i, j, k, n
  integer(2) :: halves(4)
  integer(8) :: n8
  integer :: four(4)
  real :: x

  ! A CHARACTER format, a literal count.
  line = ' '
  encode(8, '(i4,i4)', line) 12, -5
  print '(3a)', '[', line, ']'
  ! A FORMAT label and a count in a variable.
  n = 10
  encode(n, 100, line) 3.25, 7
100 format(f6.2, i4)
  print '(3a)', '[', line, ']'
  ! DECODE back what ENCODE wrote.
  decode(n, 100, line) x, i
  print '(f6.2, 1x, i0)', x, i
  ! A format in a CHARACTER variable.
  fmt = '(3i2)'
  line = '102030'
  decode(6, fmt, line) i, j, k
  print '(3(1x,i0))', i, j, k

  ! An INTEGER array holding characters, four to an element.
  n = 12
  encode(n, '(a4, i8)', words) 'abcd', 4321
  decode(n, '(a4, i8)', words) word, i
  print '(a, 1x, i0)', word, i
  decode(12, '(3a4)', words) line(1:4), line(5:8), line(9:12)
  print '(3a)', '[', line, ']'
  ! Two characters to an INTEGER(2) element.
  encode(8, '(i8)', halves) 98765
  decode(8, '(i4, i4)', halves) i, j
  print '(2(1x,i0))', i, j
  ! An INTEGER scalar of four characters.
  encode(4, '(i4)', k) 1234
  decode(4, '(2i2)', k) i, j
  print '(2(1x,i0))', i, j

  ! A count shorter than the buffer: DECODE reads that many.
  line = '123456789012'
  decode(3, '(i3)', line) i
  print '(i0)', i
  ! An INTEGER(8) count and implied DOs.
  n8 = 8
  encode(n8, '(4i2)', line) (i, i = 1, 4)
  decode(n8, '(4i2)', line) (four(i), i = 4, 1, -1)
  print '(4(1x,i0))', four
  call through_dummy(line)
  print '(3a)', '[', line, ']'
contains
  subroutine through_dummy(b)
    character(len=*) :: b
    integer :: m
    m = len(b)
    encode(m, '(a, i3)', b) 'len=', m
  end subroutine
end program
