x = 1 &
!HPF$ y
!HPF$ align a &
b = 2
&
&x
d = 5Hab
s = 'ab&
cd'
e = 1
end
