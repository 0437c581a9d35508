program main
  use texts, only: stretched, from_zero, declared, spans, boxed, echo
  use relay
  implicit none
  character(len=7) :: t
  character(len=6) :: ws(3)
  character(len=4) :: d
  real :: x(5)
  integer :: n
  t = 'abc'
  x = 0.0
  ws = (/ 'ab    ', 'cdef  ', 'g     ' /)
  print '(20(1x,i0))', codes('Hello')
  print '(20(1x,i0))', size(codes('xy')), sum(codes('AB')), size(codes(t))
  print '(20(1x,i0))', size(stretched(ws)), stretched(ws(1:2))
  print '(20(1x,i0))', size(from_zero('abc   ', 1)), ubound(from_zero('abcd ', 2))
  print '(3(1x,f4.1))', from_zero('ab', 0)
  print '(20(1x,i0))', mixed('abcdef', x), size(mixed('ab', x(1:2)))
  print '(20(1x,i0))', size(declared(3, 'xyzzy')), declared(2, t)
  print '(3(1x,i0),1x,a,a)', shape(spans(t)), len(spans(t)), spans('q ')
  print '(a,a,a)', '<', joined(ws), '>'
  print '(20(1x,i0))', len(joined(ws(2:3))), len(boxed(ws)), len(shortest(ws))
  print '(a,a,a)', '<', boxed(ws), '>'
  print '(a,a,a)', '<', shortest(ws(1:2)), '>'
  call pair(3, ws(2), d)
  print '(a,a,a)', '<', d, '>'
  print '(a,a,a,1x,i0,1x,i0)', '<', echo(5, ws(2)), '>', len(echo(2, ws(1))), len(echo(-1, t))
  do n = 1, 3
    print '(20(1x,i0))', n, len(joined(ws(1:n))), size(codes(ws(n)(1:n + 1)))
  end do
end program
