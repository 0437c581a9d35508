! ENCODE and DECODE buffers whose elements lie apart: assumed-shape dummies
! and POINTER arrays of INTEGER and CHARACTER elements (of rank 2, of a
! negative stride too) go through a contiguous copy that ENCODE stores
! back; the elements between stay.
program encode_decode_strided_buffers
  implicit none
  integer, target :: buf(6)
  integer, pointer :: p(:)
  character(len=4), target :: cb(6)
  character(len=4), pointer :: cp(:)
  character(len=1), target :: bytes(8)
  character(len=1), pointer :: bp(:)
  integer :: grid(2,4)
  character(len=32) :: w
  integer :: i, j, k
  buf = transfer('----', 0)
  call put(buf(1:6:2))
  print '(6(1x,a4))', (transfer(buf(i), 'abcd'), i = 1, 6)
  call get(buf(1:6:2))
  p => buf(2:6:2)
  encode(12, '(3i4)', p) 11, 22, 33
  print '(6(1x,a4))', (transfer(buf(i), 'abcd'), i = 1, 6)
  decode(12, '(3i4)', p) i, j, k
  print '(3(1x,i0))', i, j, k
  cb = '....'
  cp => cb(1:5:2)
  encode(12, '(a12)', cp) 'abcdefghijkl'
  print '(6a)', cb
  call text(cb(2:6:2))
  print '(6a)', cb
  bytes = '-'
  bp => bytes(8:1:-2)
  encode(4, '(a4)', bp) 'WXYZ'
  print '(8a)', bytes
  grid = transfer('====', 0)
  call plane(grid(:, 1:4:2))
  decode(32, '(a32)', grid) w
  print '(a)', w
contains
  subroutine put(a)
    integer :: a(:)
    encode(12, '(3i4)', a) 12, 345, 6789
  end subroutine
  subroutine get(a)
    integer :: a(:)
    integer :: x, y, z
    decode(12, '(3i4)', a) x, y, z
    print '(3(1x,i0))', x, y, z
  end subroutine
  subroutine plane(a)
    integer :: a(:,:)
    encode(16, '(a16)', a) 'abcdefghijklmnop'
  end subroutine
  subroutine text(a)
    character(len=*) :: a(:)
    character(len=12) :: t
    encode(12, '(2a6)', a) 'XYZUVW', 'qrstuv'
    decode(12, '(a12)', a) t
    print '(a)', t
  end subroutine
end program
