d = 5Hab&
&cde
c = 6Hab&  
  &cdef // 3Ha&b // 2Ha&
e = 4Hab&
cd
x = 1
end
