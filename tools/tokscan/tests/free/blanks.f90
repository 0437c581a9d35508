ab&
&cd = 1
ab&
cd = 2
k = 1 000
n = 12&
  34
end
