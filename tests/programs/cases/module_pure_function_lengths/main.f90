program pplwords
  use mplwords, only: tags, squares, doubled, shout, w => widen, nested, rep
  implicit none
  integer :: twice
  character(len=6) :: t6
  character(len=2) :: t2
  twice = 7
  print '(a,i3,i3)', tags('one two three'), len(tags('a b')), len(tags(''))
  print '(i3,4i4)', size(squares(3)), squares(3)
  print '(i3,6i3)', size(doubled(3)), doubled(3)
  print '(a,i3)', shout('hey'), len(shout('hey'))
  call w('x y z', t6)
  call w(' q ', t2)
  print '(a,1x,a)', t6, t2
  print '(4i4)', size(nested(2, 'ab cd')), nested(2, 'ab cd')
  print '(2i4)', twice, hidden(twice)
  print '(i3,4i3)', size(rep(2)), rep(2)
contains
  integer function hidden(k)
    integer, intent(in) :: k
    hidden = -k
  end function
end program pplwords
