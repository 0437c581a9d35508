! The main program declares variables of the module's types (one under
! another name), assigns them whole and by component, and sees the other
! file's updates of the module's variables.
program shapes
  use geometry, only: point, line => segment, shift_origin, last_length, last, origin, moves
  type(point) :: p, q
  type(line) :: s
  p%x = 0.0
  p%y = 0.0
  q%x = 3.0
  q%y = 4.0
  s%ends(1) = p
  s%ends(2) = q
  s%tag = 7
  s%label = 'main'
  last = s
  write (*, '(I4, 1X, A, F8.3)') last%tag, last%label, last_length()
  call shift_origin(1.0, 2.0)
  call record(1.0, 1.0, 4.0, 5.0, 9)
  write (*, '(I4, 1X, A, 2F8.3)') last%tag, last%label, last%ends(1)%x, last%ends(2)%y
  write (*, '(F8.3)') last_length()
  q = last%ends(2)
  write (*, '(2F8.3)') q%x, q%y
  write (*, '(2F8.3, I4)') origin%x, origin%y, moves
end program
