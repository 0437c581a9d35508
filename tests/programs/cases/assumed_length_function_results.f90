program q
  character(len=6) h, c
  character(len=3) t
  character(len=4) w
  external h
  w = 'word'
  c = h(2, w)
  print *, '[', c, ']'
  c = h(0, 'xy')
  print *, '[', c, ']'
  c = h(9, w)
  print *, '[', c, ']'
  t = h(2, 'abc')
  print *, '[', t, ']'
end
function h(n, s)
  character(*) h, s
  integer n
  if (n > len(s)) then
    h = 'long'
  else if (n > 0) then
    h = 'within'
  else
    h = 'none'
  end if
  if (len(h) < 6) h = 'short'
end
