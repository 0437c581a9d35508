x = 'ab'&
  'cd'
y = 'ab'&
  &x
z = 'ab'&
  x
w = "ab"&
&"cd"
v = 'a'"b"
u = 'ab'&  ! the quote goes on below
! a comment line
  'c''d'
t = 'ab'&
  "cd"
s = 1 + & ! a comment after the mark
  2
r = 'a'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'b'&
'c'
end
