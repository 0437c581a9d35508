a=1; b=2
c=3 ! comment
10 x=1
1&
&0 y=2
d = e &
  + f
g = h &
  &+ i
end
