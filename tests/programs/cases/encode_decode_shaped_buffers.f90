! ENCODE and DECODE buffers of run-time size: an explicit-shape dummy, an
! automatic INTEGER(2) array (a count past it is message 131) and an
! ALLOCATABLE array.
program encode_decode_shaped_buffers
  integer, allocatable :: al(:)
  integer :: m
  character(len=4) :: word
  m = 3
  allocate(al(m))
  call explicit(al, m)
  print '(3(1x,i0))', al
  call automatic(m)
  ! An ALLOCATABLE buffer, its size from its descriptor.
  encode(8, '(2a4)', al) 'pqrs', 'tuvw'
  decode(8, '(4x, a4)', al) word
  print '(a)', word
contains
  subroutine explicit(b, n)
    integer :: n
    integer :: b(n)
    character(len=12) :: t
    encode(12, '(3a4)', b) 'wxyz', '1234', '  56'
    decode(12, '(a12)', b) t
    print '(3a)', '[', t, ']'
    decode(12, '(4x,2i4)', b) b(1), b(2)
    b(3) = 0
  end subroutine
  subroutine automatic(n)
    integer :: n
    integer(2) :: h(2*n)
    real :: x
    encode(12, '(f12.3)', h) 2.5
    decode(12, '(f12.0)', h) x
    print '(f6.3)', x
    encode(13, '(f12.3)', h) 2.5
  end subroutine
end program
