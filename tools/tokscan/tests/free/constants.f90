x = 'ab&
  &cd'
y = 'ab&'
z = "it""s" // 'a''b'
c = ascii_"x"
k = 12 _'x'
d = 3Habc
e = 0H
f = 1.5 + (.5) + 1e5 + a1
n = 12&
&34
l = .not. a .and. b
end
