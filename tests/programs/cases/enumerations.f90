program enums
  enum color
    enumerator red, green
    enumerator :: blue = 5, cyan
  end enum color
  enum (kind=1) small
    enumerator :: tiny = 126, top
  end enum
  enum (2) medium
    enumerator :: low = -3, mid, high = 2.75
  end enum
  type(color) :: c
  type(small) :: s
  type(medium) :: m(2)
  c = cyan
  s = top
  m = (/ mid, high /)
  print '(A,I3)', 'RED ', red
  print '(A,I3)', 'GREEN ', green
  print '(A,I3)', 'BLUE ', blue
  print '(A,I3)', 'CYAN ', c
  print '(A,4I3)', 'KIND ', kind(c), kind(s), kind(top), kind(m)
  print '(2I5)', s, tiny + 1
  print '(3I5)', m, low
  select case (c)
  case (red)
    print '(A)', 'is red'
  case (cyan)
    print '(A)', 'is cyan'
  end select
end program enums
