program p
  structure /pt/
    integer i, i_2
  end structure
  record /pt/ a, b(2)
  y = a.i; y = b(2).i
  y = a.i_2 + b(2).i_2 ! fields with underscores
  write (*, *) k == 2, a.i == 1; write (*, *) 'a' == c
end program p
